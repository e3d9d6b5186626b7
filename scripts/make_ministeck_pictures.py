#!/usr/bin/python3
"""Draws the Ministeck piece pictures of the sets window into data/ministeck/.

One picture per piece, named "Mini<width>x<length>.png" (width across,
length downwards) and "MiniL.png" for the L-shaped piece: 10 pixels per
stud, the piece in a neutral grey with a light upper and left edge, a dark
lower and right edge and a shallow stud on every stud, on a transparent
ground. Run: /usr/bin/python3 scripts/make_ministeck_pictures.py
"""
import os
import sys

from PIL import Image, ImageDraw

STUD = 10
FACE = (150, 156, 166, 255)
LIGHT = (205, 210, 218, 255)
DARK = (92, 96, 104, 255)
STUD_RIM = (120, 125, 134, 255)


def piece(cells, columns, rows):
    """cells: set of (column, row) studs of the piece."""
    img = Image.new("RGBA", (columns * STUD, rows * STUD), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for (cx, cy) in cells:
        x, y = cx * STUD, cy * STUD
        draw.rectangle([x, y, x + STUD - 1, y + STUD - 1], fill=FACE)
    for (cx, cy) in cells:
        x, y = cx * STUD, cy * STUD
        if (cx, cy - 1) not in cells:
            draw.line([x, y, x + STUD - 1, y], fill=LIGHT)
        if (cx - 1, cy) not in cells:
            draw.line([x, y, x, y + STUD - 1], fill=LIGHT)
        if (cx, cy + 1) not in cells:
            draw.line([x, y + STUD - 1, x + STUD - 1, y + STUD - 1], fill=DARK)
        if (cx + 1, cy) not in cells:
            draw.line([x + STUD - 1, y, x + STUD - 1, y + STUD - 1], fill=DARK)
        draw.ellipse([x + 3, y + 3, x + STUD - 4, y + STUD - 4], outline=STUD_RIM)
    return img


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "ministeck")
    os.makedirs(out, exist_ok=True)
    pictures = {}
    for width, length in [(1, 1), (1, 2), (1, 3), (1, 4), (2, 2)]:
        cells = {(x, y) for x in range(width) for y in range(length)}
        pictures["Mini%dx%d.png" % (width, length)] = piece(cells, width, length)
    pictures["MiniL.png"] = piece({(0, 0), (0, 1), (1, 1)}, 2, 2)
    for name, img in pictures.items():
        img.save(os.path.join(out, name), optimize=True)
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
