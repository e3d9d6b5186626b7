#!/usr/bin/python3
"""Reads a layered PSD with Pillow and prints what it found as JSON: the
merged picture's size and, per layer, its name (the Pascal name, decoded as
UTF-8), its box and its pixels (RGBA) at the probe points given as x,y
(picture coordinates; null outside the layer's box). The merged picture's
pixels at the probes come first.

Pillow 9 reads the layer records from a copy of the layer block, so the
data offsets of its layer tiles count from that block instead of from the
file; they are moved to the block's place in the file before a layer is
decoded (newer versions give file offsets, which are left alone)."""
import json
import struct
import sys

from PIL import Image

path = sys.argv[1]
probes = [tuple(int(v) for v in p.split(',')) for p in sys.argv[2:]]

with open(path, "rb") as f:
    f.seek(26)
    colour_mode = struct.unpack(">I", f.read(4))[0]
    f.seek(colour_mode, 1)
    resources = struct.unpack(">I", f.read(4))[0]
    block_start = 26 + 4 + colour_mode + 4 + resources + 4 + 4

im = Image.open(path)
out = {"size": list(im.size), "merged": [list(im.convert("RGB").getpixel(p)) for p in probes], "layers": []}
with open(path, "rb") as f:
    data = f.read()


def file_offsets(tile, rows):
    """Whether a tile's offset counts from the file: its channel's
    compression code (1) stands just before the row counts there."""
    at = tile[2] - 2 * rows - 2
    return at >= 0 and data[at:at + 2] == b"\x00\x01"


for i, entry in enumerate(list(im.layers)):
    name, mode, bbox, tiles = entry[0], entry[1], entry[2], entry[3]
    if tiles and not file_offsets(tiles[0], bbox[3] - bbox[1]):
        tiles = [(t[0], t[1], t[2] + block_start, t[3]) for t in tiles]
        im.layers[i] = (name, mode, bbox, tiles)
for index, entry in enumerate(im.layers, start=1):
    name, bbox = entry[0], entry[2]
    try:
        name = name.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        pass
    if im.tell() == index:  # the merged picture stands as frame 1 after opening
        im.seek(2 if len(im.layers) > 1 and index == 1 else 1)
    im.seek(index)
    layer = im.convert("RGBA")
    relative = layer.size == (bbox[2] - bbox[0], bbox[3] - bbox[1])
    pixels = []
    for x, y in probes:
        if bbox[0] <= x < bbox[2] and bbox[1] <= y < bbox[3]:
            at = (x - bbox[0], y - bbox[1]) if relative else (x, y)
            pixels.append(list(layer.getpixel(at)))
        else:
            pixels.append(None)
    out["layers"].append({"name": name, "box": list(bbox), "pixels": pixels})
print(json.dumps(out))
