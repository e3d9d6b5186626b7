#!/usr/bin/python3
"""Recomputes the colour adjustments and the photo filter of a picture from
their formulas with numpy and compares the result, pixel by pixel, with the
picture that 'tegulor-cli ... --prepared-out' wrote.

usage: check_prepared_picture.py SOURCE PREPARED [--red N] [--green N]
       [--blue N] [--contrast N] [--saturation N] [--filter-colour RRGGBB
       --filter-effect NAME --filter-strength N]

Exit 0 when every pixel matches, 1 with the first differences otherwise.
"""
import argparse
import math
import sys

import numpy as np
from PIL import Image

EFFECTS = ["normal", "additive", "difference", "divide", "multiply", "or", "and", "xor",
           "lighten", "darken", "average", "screen", "negation", "exclusion", "overlay",
           "hardlight", "softlight", "xfader", "coloredge", "colorburn", "inversecolordodge",
           "inversecolorburn", "softdodge", "softburn", "reflect", "glow", "freeze", "eat",
           "subtractive", "interpolation", "stamp", "red", "green", "blue"]


def round_ratio(num, den):
    """num / den rounded to nearest, halves to even (integer arrays)."""
    q = np.floor_divide(num, den)
    r = num - q * den
    return q + ((2 * r > den) | ((2 * r == den) & (q % 2 == 1)))


def clamp(v):
    return np.clip(v, 0, 255)


def adjust(rgb, args):
    out = rgb.astype(np.int64)
    for c, w in enumerate((args.red, args.green, args.blue)):
        out[..., c] = clamp(round_ratio((100 + 3 * w) * out[..., c], 100))
    if args.contrast:
        out = clamp(round_ratio(12800 + (out - 128) * (100 + 3 * args.contrast), 100))
    if args.saturation:
        k = 100 + 5 * args.saturation
        n = 299 * out[..., 0] + 587 * out[..., 1] + 114 * out[..., 2]
        out = clamp(round_ratio(n[..., None] * 100 + (1000 * out - n[..., None]) * k, 100000))
    return out


def div(n, d):
    if d == 0:
        return math.inf if n > 0 else (-math.inf if n < 0 else 0.0)
    return n / d


def to_channel(v):
    if not v > 0:
        return 0
    if v >= 1:
        return 255
    s = v * 255
    f = math.floor(s)
    if abs(s - f - 0.5) < 1e-9:
        return f + (f & 1)
    return int(round(s))


def blend(effect, a, b):
    """The effect's value for picture channel a and filter channel b (0..255)."""
    x, y = a / 255, b / 255
    table = {
        "normal": lambda: y, "xfader": lambda: y, "additive": lambda: x + y,
        "difference": lambda: abs(x - y), "divide": lambda: div(x, y), "multiply": lambda: x * y,
        "lighten": lambda: max(x, y), "darken": lambda: min(x, y), "average": lambda: (x + y) / 2,
        "screen": lambda: 1 - (1 - x) * (1 - y), "negation": lambda: 1 - abs(1 - x - y),
        "exclusion": lambda: x + y - 2 * x * y,
        "overlay": lambda: 2 * x * y if 2 * a < 255 else 1 - 2 * (1 - x) * (1 - y),
        "hardlight": lambda: 2 * x * y if 2 * b < 255 else 1 - 2 * (1 - x) * (1 - y),
        "softlight": lambda: (1 - 2 * y) * x * x + 2 * x * y,
        "coloredge": lambda: div(x, 1 - y), "colorburn": lambda: 1 - div(1 - x, y),
        "inversecolordodge": lambda: div(y, 1 - x), "inversecolorburn": lambda: 1 - div(1 - y, x),
        "softdodge": lambda: div(x, 2 - 2 * y) if a + b < 255 else 1 - div(1 - y, 2 * x),
        "softburn": lambda: div(y, 2 - 2 * x) if a + b < 255 else 1 - div(1 - x, 2 * y),
        "reflect": lambda: div(x * x, 1 - y), "glow": lambda: div(y * y, 1 - x),
        "freeze": lambda: 1 - div((1 - x) ** 2, y), "eat": lambda: 1 - div((1 - y) ** 2, x),
        "subtractive": lambda: x + y - 1,
        "interpolation": lambda: (2 - math.cos(math.pi * x) - math.cos(math.pi * y)) / 4,
        "stamp": lambda: x + 2 * y - 1,
    }
    if effect == "or":
        return a | b
    if effect == "and":
        return a & b
    if effect == "xor":
        return a ^ b
    return to_channel(table[effect]())


def photo_filter(rgb, colour, effect, strength):
    alpha = int(round_ratio(np.int64(255 * strength), 100))
    out = rgb.copy()
    for c in range(3):
        f = colour[c]
        if effect in ("red", "green", "blue"):
            lut = [f if "rgb"[c] == effect[0] else a for a in range(256)]
        else:
            lut = [blend(effect, a, f) for a in range(256)]
        lut = np.array(lut, dtype=np.int64)
        fv = lut[rgb[..., c]]
        out[..., c] = round_ratio(255 * rgb[..., c] + (fv - rgb[..., c]) * alpha, 255)
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("source")
    p.add_argument("prepared")
    for name in ("red", "green", "blue", "contrast", "saturation"):
        p.add_argument("--" + name, type=int, default=0)
    p.add_argument("--filter-colour")
    p.add_argument("--filter-effect", default="xfader")
    p.add_argument("--filter-strength", type=int, default=50)
    args = p.parse_args()

    source = Image.open(args.source).convert("RGBA")
    prepared = Image.open(args.prepared)
    if prepared.mode != "RGBA":
        print("prepared picture is %s, not RGBA" % prepared.mode)
        return 1
    if source.size != prepared.size:
        print("sizes differ: %s and %s" % (source.size, prepared.size))
        return 1
    src = np.asarray(source).astype(np.int64)
    got = np.asarray(prepared).astype(np.int64)
    want = adjust(src[..., :3], args)
    if args.filter_colour:
        effect = args.filter_effect.lower().replace(" ", "").replace("-", "").replace("_", "")
        if effect not in EFFECTS:
            print("the checker knows no effect %s" % args.filter_effect)
            return 1
        colour = [int(args.filter_colour[i:i + 2], 16) for i in (0, 2, 4)]
        want = photo_filter(want, colour, effect, args.filter_strength)
    bad = np.argwhere(np.any(got[..., :3] != want, axis=2))
    if len(bad) or np.any(got[..., 3] != src[..., 3]):
        for y, x in bad[:5]:
            print("pixel %d,%d: file %s, formulas %s (source %s)" % (
                x, y, got[y, x].tolist(), want[y, x].tolist(), src[y, x].tolist()))
        print("%d of %d pixels differ" % (len(bad), got.shape[0] * got.shape[1]))
        return 1
    print("OK: %d pixels match the formulas" % (got.shape[0] * got.shape[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
