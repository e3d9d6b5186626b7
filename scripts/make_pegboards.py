#!/usr/bin/env python3
"""Draws the shipped pegboard pictures and the two pegboard pictograms.

A pegboard picture is white with one opaque black pixel per peg. The part of
the file name after the last "_" is the board's code, which fixes the peg
pitch: k x 2.54 pixels with k = 10 for "1", 5 for "5" and 2.6 for "2". Pegs
sit on the centres of a regular grid, so the outermost pegs stay well inside
the two-pixel rim where no bead is placed.

Also written: data/pictograms/peg1.png (the empty peg laid over every bead
in the 3-D drawing, grey shading on near-white so that a multiply darkens
only the shaded parts) and data/pictograms/printcut.png (the 288 x 144
print-and-cut pictogram of the pegboard blueprint).

Usage: scripts/make_pegboards.py [DATA_DIR]   (default: data/ beside scripts/)
"""
import math
import os
import sys

from PIL import Image, ImageDraw

PITCH = {"1": 10 * 2.54, "5": 5 * 2.54, "2": 2.6 * 2.54}


def board(name, code, columns, rows, inside):
    """A board of columns x rows grid places; inside(u, v) with u, v in
    -1..1 tells whether the place holds a peg."""
    pitch = PITCH[code]
    width = round(columns * pitch)
    height = round(rows * pitch)
    picture = Image.new("RGB", (width, height), (255, 255, 255))
    pixels = picture.load()
    for i in range(columns):
        for j in range(rows):
            u = (i + 0.5) / columns * 2 - 1
            v = (j + 0.5) / rows * 2 - 1
            if inside(u, v):
                pixels[round((i + 0.5) * pitch), round((j + 0.5) * pitch)] = (0, 0, 0)
    return name + "_" + code + ".png", picture


def square(u, v):
    return True


def circle(u, v):
    return u * u + v * v <= 1.0


def heart(u, v):
    # The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to the board.
    x, y = u * 1.25, -v * 1.25 + 0.15
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def hexagon(u, v):
    return abs(v) <= math.sqrt(3) / 2 and abs(u) * math.sqrt(3) / 2 + abs(v) / 2 <= math.sqrt(3) / 2


def star(u, v):
    r = math.hypot(u, v)
    a = math.atan2(v, u) + math.pi / 2
    # A five-pointed star: the radius limit swings between 0.45 and 1.
    t = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    limit = 0.45 + 0.55 * abs(1 - 2 * t)
    return r <= limit


def peg_picture(size=60):
    ground = 250
    picture = Image.new("RGB", (size, size), (ground, ground, ground))
    pixels = picture.load()
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c) / (size / 2)
            if r <= 0.95:
                # A rounded bead: darker towards its rim and in its hole,
                # lit from the top left.
                shade = 235 - int(70 * r ** 3)
                shade -= int(18 * ((x - c) + (y - c)) / size)
                if r < 0.32:
                    shade = 150 + int(200 * r)
                shade = max(60, min(ground, shade))
                pixels[x, y] = (shade, shade, shade)
    return picture


def print_cut_pictogram():
    picture = Image.new("RGB", (288, 144), (255, 255, 255))
    d = ImageDraw.Draw(picture)
    ink = (60, 60, 60)
    # A printer: body, paper feed and the sheet coming out.
    d.rectangle((16, 48, 128, 104), outline=ink, width=4)
    d.rectangle((36, 20, 108, 48), outline=ink, width=4)
    d.rectangle((40, 96, 104, 132), fill=(255, 255, 255), outline=ink, width=4)
    for y in (108, 118):
        d.line((50, y, 94, y), fill=ink, width=2)
    d.ellipse((108, 60, 118, 70), fill=ink)
    # An arrow from the printer to the scissors.
    d.line((140, 72, 170, 72), fill=ink, width=4)
    d.polygon(((170, 62), (184, 72), (170, 82)), fill=ink)
    # Scissors: two handles and two crossed blades.
    d.ellipse((196, 84, 228, 116), outline=ink, width=5)
    d.ellipse((238, 84, 270, 116), outline=ink, width=5)
    d.line((220, 88, 262, 24), fill=ink, width=6)
    d.line((246, 88, 204, 24), fill=ink, width=6)
    d.ellipse((229, 52, 237, 60), fill=(255, 255, 255), outline=ink, width=2)
    return picture


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    boards = [
        board("Square", "1", 14, 14, square),
        board("Square", "5", 29, 29, square),
        board("Square", "2", 40, 40, square),
        board("Circle", "5", 29, 29, circle),
        board("Heart", "5", 29, 27, heart),
        board("Hexagon", "5", 29, 29, hexagon),
        board("Star", "5", 31, 31, star),
    ]
    folder = os.path.join(data, "pegboards")
    os.makedirs(folder, exist_ok=True)
    for name, picture in boards:
        picture.save(os.path.join(folder, name), optimize=True)
    pictograms = os.path.join(data, "pictograms")
    os.makedirs(pictograms, exist_ok=True)
    peg_picture().save(os.path.join(pictograms, "peg1.png"), optimize=True)
    print_cut_pictogram().save(os.path.join(pictograms, "printcut.png"), optimize=True)


if __name__ == "__main__":
    main()
