#!/usr/bin/python3
"""Draws the four stud pictures of the rendered mosaic into data/studs/.

They are grey-shaded on a near-white ground: the stud pass multiplies them
into the brick colours, so grey darkens a colour where the stud is shaded
and the ground (250) leaves it almost unchanged. Light comes from the upper
left. Run: /usr/bin/python3 scripts/make_stud_pictures.py
"""
import math
import os
import sys

from PIL import Image

SIZE = 60          # largest stud size the program draws; smaller sizes are resampled
SUPER = 4          # supersampling per axis for smooth edges
GROUND = 250.0


def render(shade):
    """shade(u, v) -> grey for a point in -1..1 square coordinates, or None for ground."""
    img = Image.new("RGB", (SIZE, SIZE))
    px = img.load()
    for y in range(SIZE):
        for x in range(SIZE):
            acc = 0.0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    u = ((x + (sx + 0.5) / SUPER) / SIZE) * 2 - 1
                    v = ((y + (sy + 0.5) / SUPER) / SIZE) * 2 - 1
                    g = shade(u, v)
                    acc += GROUND if g is None else g
            g = int(round(acc / (SUPER * SUPER)))
            px[x, y] = (g, g, g)
    return img


def lit(nx, ny):
    """Lambert-like light from the upper left for a surface slope (nx, ny)."""
    lx, ly = -0.7071, -0.7071
    return nx * lx + ny * ly


def cylinder_stud(radius, hole=0.0, shadow_shift=0.10):
    def shade(u, v):
        r = math.hypot(u, v)
        if r <= radius:
            if hole and r < hole:
                # inside a hollow stud: dark, a little lighter towards the lit side
                return 150 + 30 * lit(u / max(r, 1e-6), v / max(r, 1e-6)) * (r / hole)
            edge = r / radius
            g = 238 - 10 * edge
            if edge > 0.82:
                # rounded rim: bright towards the light, dark away from it
                g += 40 * lit(u / r, v / r) * (edge - 0.82) / 0.18
            return max(120, min(250, g))
        ds = math.hypot(u - shadow_shift, v - shadow_shift)
        if ds <= radius:
            return 185 + 45 * (ds / radius) ** 4  # cast shadow to the lower right
        return None
    return shade


def bead():
    outer, inner = 0.92, 0.36
    def shade(u, v):
        r = math.hypot(u, v)
        if r > outer:
            return None
        if r < inner:
            return 170.0  # the hole shows the dark peg below
        # torus cross-section: slope across the ring
        t = (r - inner) / (outer - inner) * 2 - 1  # -1 inner edge .. 1 outer edge
        nx, ny = u / r * t, v / r * t
        return max(140.0, min(250.0, 222 + 35 * lit(nx, ny) - 18 * t * t))
    return shade


def peg():
    radius = 0.30
    def shade(u, v):
        r = math.hypot(u, v)
        if r <= radius:
            return 212 + 20 * lit(u / max(r, 1e-6), v / max(r, 1e-6)) * (r / radius)
        ds = math.hypot(u - 0.08, v - 0.08)
        if ds <= radius:
            return 205 + 40 * (ds / radius) ** 4
        return None
    return shade


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "studs")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "nop.png": cylinder_stud(0.60),
        "dup.png": cylinder_stud(0.74, hole=0.40, shadow_shift=0.08),
        "bead.png": bead(),
        "peg2.png": peg(),
    }
    for name, shade in pictures.items():
        render(shade).save(os.path.join(out, name), optimize=True)
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
