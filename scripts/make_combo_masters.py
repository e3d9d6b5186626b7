#!/usr/bin/python3
"""Draws the three plate masters of the round-plate combinations.

Master_Square.png            a 1 x 1 square plate seen from above, filling the picture
Master_Round_Solid.png       a 1 x 1 round plate seen from above, the four corners clear
Master_Round_Transparent.png the same round plate, see-through so the square shows below

The masters are grey: the program tints them by multiplying every channel with
the plate's colour, so the flat faces (white, 255) take the plate's colour as it
is and the darker edges and stud rings keep the shading. 80 x 80 pixels: one
stud, as a picture table measures sides in steps of 60 pixels.

Usage: make_combo_masters.py [FOLDER]   (default: data/images beside this script)
"""
import math
import os
import sys

from PIL import Image

SIZE = 80
CENTRE = (SIZE - 1) / 2.0


def shade_square(x, y):
    """Grey of the square plate: a flat face, a thin bevel darker to the
    bottom right, and the stud's outline ring in the middle."""
    edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
    if edge == 0:
        return 150 if (x == SIZE - 1 or y == SIZE - 1) else 205
    if edge == 1:
        return 190 if (x >= SIZE - 2 or y >= SIZE - 2) else 235
    return 255


def round_plate(x, y, see_through):
    """Grey and alpha of the round plate: a disc of radius 36 with a dark
    rim, a lighter stud ring at radius 24 and a flat face; clear outside."""
    r = math.hypot(x - CENTRE, y - CENTRE)
    if r > 36.5:
        return 0, 0
    if r > 34.5:
        grey = 160
    elif 23.5 < r <= 25.0:
        grey = 215
    else:
        grey = 255
    alpha = 255
    if see_through:
        alpha = 200 if r > 34.5 else 140
    return grey, alpha


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'images')
    os.makedirs(folder, exist_ok=True)

    square = Image.new('RGBA', (SIZE, SIZE))
    square.putdata([(g, g, g, 255) for y in range(SIZE) for x in range(SIZE)
                    for g in [shade_square(x, y)]])
    square.save(os.path.join(folder, 'Master_Square.png'))

    for name, see_through in (('Master_Round_Solid.png', False), ('Master_Round_Transparent.png', True)):
        disc = Image.new('RGBA', (SIZE, SIZE))
        disc.putdata([(g, g, g, a) for y in range(SIZE) for x in range(SIZE)
                      for g, a in [round_plate(x, y, see_through)]])
        disc.save(os.path.join(folder, name))


if __name__ == '__main__':
    main()
