#!/usr/bin/env python3
"""Writes the colour tables shipped in data/tables/.

The files have the layout the program's own table writers produce (two-space
indent, CR LF, UTF-8 with declaration, empty elements as <folder/>), so that
reading a shipped table and writing it again changes nothing but what the
writer fills in from the program (folder, catalogue version).

LEGO and DUPLO tables use BrickLink colour numbers, names and colour values,
and BrickLink part numbers; costs are plausible prices per part in cents.
The bead table is the Hama Midi range (Hama colour numbers), the Ministeck
table the usual Ministeck pieces. Run from the repository root:

    python3 scripts/make_colour_tables.py
"""
import os
from xml.sax.saxutils import escape

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "tables")
DATABASE_VERSION = "1.6.11.24"  # the version of the shipped BrickLink catalogue

# BrickLink colours: number, name, hex, price tier (1 common, 2 usual, 3 rare)
LEGO_COLOURS = [
    (1, "White", "FFFFFF", 1),
    (86, "Light Bluish Gray", "AFB5C7", 1),
    (9, "Light Gray", "9C9C9C", 3),
    (85, "Dark Bluish Gray", "595D60", 1),
    (10, "Dark Gray", "6B5A5A", 3),
    (11, "Black", "212121", 1),
    (5, "Red", "B30006", 1),
    (59, "Dark Red", "6A0E15", 2),
    (88, "Reddish Brown", "89351D", 1),
    (8, "Brown", "532115", 3),
    (120, "Dark Brown", "330000", 2),
    (2, "Tan", "DEC69C", 1),
    (69, "Dark Tan", "907450", 2),
    (90, "Light Nougat", "FECCB0", 2),
    (28, "Nougat", "CC8062", 2),
    (150, "Medium Nougat", "E78B3E", 2),
    (68, "Dark Orange", "B35408", 2),
    (4, "Orange", "FF7E14", 1),
    (31, "Medium Orange", "FFA531", 2),
    (110, "Bright Light Orange", "F7BA30", 2),
    (3, "Yellow", "F7D117", 1),
    (103, "Bright Light Yellow", "F3E055", 2),
    (33, "Light Yellow", "FFE383", 3),
    (158, "Yellowish Green", "DFEEA5", 2),
    (34, "Lime", "A6CA55", 2),
    (155, "Olive Green", "7C9051", 2),
    (36, "Bright Green", "10CB31", 2),
    (6, "Green", "00642E", 1),
    (80, "Dark Green", "2E5543", 2),
    (48, "Sand Green", "76A290", 2),
    (39, "Dark Turquoise", "008A80", 3),
    (156, "Medium Azure", "42C0FB", 2),
    (153, "Dark Azure", "3399FF", 2),
    (105, "Bright Light Blue", "9FC3E9", 2),
    (42, "Medium Blue", "61AFFF", 2),
    (7, "Blue", "0057A6", 1),
    (63, "Dark Blue", "143044", 2),
    (55, "Sand Blue", "5A7184", 2),
    (154, "Lavender", "B18CBF", 3),
    (157, "Medium Lavender", "885E9E", 2),
    (24, "Purple", "A5499C", 3),
    (89, "Dark Purple", "5F2683", 3),
    (71, "Magenta", "B52952", 2),
    (47, "Dark Pink", "C87080", 2),
    (104, "Bright Pink", "FFBBFF", 2),
    (23, "Pink", "FFC0CB", 3),
]

TIER_FACTOR = {1: 1.0, 2: 1.5, 3: 2.5}

# part ID, width, height, price in cents in a common colour
LEGO_BRICKS = [
    ("3005", 1, 1, 5), ("3004", 1, 2, 7), ("3622", 1, 3, 10), ("3010", 1, 4, 11),
    ("3009", 1, 6, 16), ("3008", 1, 8, 22), ("3003", 2, 2, 9), ("3002", 2, 3, 12),
    ("3001", 2, 4, 14), ("2456", 2, 6, 26), ("3007", 2, 8, 35),
]
LEGO_PLATES = [
    ("3024", 1, 1, 3), ("3023", 1, 2, 4), ("3623", 1, 3, 6), ("3710", 1, 4, 6),
    ("3666", 1, 6, 9), ("3460", 1, 8, 13), ("3022", 2, 2, 5), ("3021", 2, 3, 7),
    ("3020", 2, 4, 8), ("3795", 2, 6, 14), ("3034", 2, 8, 19),
]

DUPLO_COLOURS = [
    (1, "White", "FFFFFF", 1), (86, "Light Bluish Gray", "AFB5C7", 2),
    (85, "Dark Bluish Gray", "595D60", 2), (11, "Black", "212121", 2),
    (5, "Red", "B30006", 1), (4, "Orange", "FF7E14", 2), (3, "Yellow", "F7D117", 1),
    (103, "Bright Light Yellow", "F3E055", 2), (34, "Lime", "A6CA55", 2),
    (36, "Bright Green", "10CB31", 2), (6, "Green", "00642E", 1),
    (156, "Medium Azure", "42C0FB", 2), (42, "Medium Blue", "61AFFF", 2),
    (7, "Blue", "0057A6", 1), (2, "Tan", "DEC69C", 2), (88, "Reddish Brown", "89351D", 2),
    (47, "Dark Pink", "C87080", 2), (104, "Bright Pink", "FFBBFF", 2),
    (71, "Magenta", "B52952", 3),
]
DUPLO_BRICKS = [("3437", 2, 2, 25), ("3011", 2, 4, 40)]

# Hama Midi beads: Hama number, name, red, green, blue, cost per bead in 1/1000
HAMA_BEADS = [
    (1, "White", 250, 250, 250, 3), (2, "Cream", 240, 232, 196, 3), (3, "Yellow", 250, 215, 0, 3),
    (4, "Orange", 240, 120, 20, 3), (5, "Red", 200, 30, 45, 3), (6, "Pink", 240, 145, 180, 3),
    (7, "Purple", 115, 60, 140, 3), (8, "Dark Blue", 30, 60, 145, 3), (9, "Light Blue", 55, 130, 200, 3),
    (10, "Green", 30, 130, 65, 3), (11, "Light Green", 70, 185, 95, 3), (12, "Brown", 100, 60, 40, 3),
    (17, "Grey", 150, 150, 150, 3), (18, "Black", 30, 30, 30, 3), (20, "Reddish Brown", 140, 55, 35, 3),
    (21, "Light Brown", 180, 120, 60, 3), (22, "Dark Red", 160, 25, 35, 3), (26, "Flesh", 240, 170, 145, 3),
    (27, "Beige", 215, 185, 140, 3), (28, "Dark Green", 30, 75, 50, 3), (29, "Claret", 180, 20, 80, 3),
    (30, "Burgundy", 110, 30, 40, 3), (31, "Turquoise", 60, 170, 180, 3), (32, "Neon Fuchsia", 255, 40, 150, 4),
    (33, "Cerise", 220, 40, 120, 3), (34, "Neon Yellow", 230, 255, 40, 4), (35, "Neon Red", 255, 60, 50, 4),
    (36, "Neon Blue", 20, 110, 255, 4), (37, "Neon Green", 40, 230, 70, 4), (38, "Neon Orange", 255, 130, 30, 4),
    (43, "Pastel Yellow", 250, 240, 140, 3), (44, "Pastel Red", 245, 120, 110, 3),
    (45, "Pastel Purple", 170, 140, 200, 3), (46, "Pastel Blue", 130, 180, 230, 3),
    (47, "Pastel Green", 140, 210, 150, 3), (48, "Pastel Pink", 240, 180, 200, 3),
    (49, "Azure", 0, 160, 220, 3), (60, "Teddy Bear Brown", 170, 110, 40, 3),
    (70, "Light Grey", 200, 200, 200, 3), (71, "Dark Grey", 90, 90, 95, 3),
]

MINISTECK_COLOURS = [
    ("White", 245, 245, 240), ("Cream", 240, 225, 180), ("Light Yellow", 250, 235, 120),
    ("Yellow", 250, 205, 20), ("Orange", 245, 130, 30), ("Red", 205, 30, 35),
    ("Dark Red", 130, 20, 30), ("Pink", 240, 150, 180), ("Light Pink", 250, 200, 210),
    ("Violet", 120, 60, 150), ("Dark Blue", 25, 45, 120), ("Blue", 30, 90, 180),
    ("Light Blue", 110, 170, 225), ("Turquoise", 40, 165, 175), ("Dark Green", 25, 85, 50),
    ("Green", 40, 145, 60), ("Light Green", 140, 200, 90), ("Skin", 240, 190, 150),
    ("Beige", 215, 185, 140), ("Light Brown", 175, 115, 60), ("Brown", 115, 65, 35),
    ("Dark Brown", 70, 40, 25), ("Light Grey", 190, 190, 190), ("Grey", 130, 130, 130),
    ("Dark Grey", 75, 75, 80), ("Black", 25, 25, 25),
]
# ID, width, height, cost per piece in 1/10000
MINISTECK_PIECES = [("1x1", 1, 1, 75), ("1x2", 1, 2, 120), ("1x3", 1, 3, 170),
                    ("2x2", 2, 2, 220), ("L-shape", 2, 2, 170)]


def rgb(hex_text):
    return int(hex_text[0:2], 16), int(hex_text[2:4], 16), int(hex_text[4:6], 16)


def round_half_even(x):
    return int(round(x))


class Doc:
    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']
        self.depth = 0

    def open(self, name, attrs=""):
        self.lines.append("  " * self.depth + "<%s%s>" % (name, attrs))
        self.depth += 1

    def close(self, name):
        self.depth -= 1
        self.lines.append("  " * self.depth + "</%s>" % name)

    def element(self, name, text):
        text = str(text)
        if text:
            self.lines.append("  " * self.depth + "<%s>%s</%s>" % (name, escape(text), name))
        else:
            self.lines.append("  " * self.depth + "<%s/>" % name)

    def save(self, file_name):
        with open(os.path.join(OUT, file_name), "wb") as f:
            f.write(("\r\n".join(self.lines) + "\r\n").encode("utf-8"))


def table(file_name, unity, library, bricklink, colours, stones, ministeck=False, picture="No file"):
    """colours: (number, name, r, g, b); stones: (id, w, h, [cost per colour])"""
    d = Doc()
    d.open("dataset")
    d.element("unity", unity)
    d.element("library", library)
    d.element("folder", "")
    d.element("bricklink", bricklink)
    if not ministeck:
        d.element("catalogue", DATABASE_VERSION)
        d.element("combo", "False")
    d.open("set", ' number="%d"' % len(colours))
    for number, name, r, g, b in colours:
        d.open("color", ' number="%d"' % number)
        d.element("name", name)
        d.element("red", r)
        d.element("green", g)
        d.element("blue", b)
        d.close("color")
    d.close("set")
    d.open("bricks")
    for stone_id, w, h, costs in stones:
        d.open("stone", ' ID="%s"' % stone_id)
        for (number, name, _, _, _), cost in zip(colours, costs):
            d.open("color", ' number="%d"' % number)
            d.element("name", name)
            d.element("width", w)
            d.element("height", h)
            d.element("cost", cost)
            d.element("amount", 0)
            d.element("file", picture)
            d.close("color")
        d.close("stone")
    d.close("bricks")
    d.close("dataset")
    d.save(file_name)


def priced(colours, parts):
    cols = [(n, name) + rgb(hexv) for n, name, hexv, _ in colours]
    stones = [(pid, w, h, [round_half_even(base * TIER_FACTOR[tier]) for _, _, _, tier in colours])
              for pid, w, h, base in parts]
    return cols, stones


def main():
    os.makedirs(OUT, exist_ok=True)
    table("LEGO bricks.xml", 100, "Lego", "True", *priced(LEGO_COLOURS, LEGO_BRICKS))
    table("LEGO plates.xml", 100, "Lego", "True", *priced(LEGO_COLOURS, LEGO_PLATES))
    table("DUPLO.xml", 100, "Lego", "True", *priced(DUPLO_COLOURS, DUPLO_BRICKS))
    beads = [(n, name, r, g, b) for n, name, r, g, b, _ in HAMA_BEADS]
    # Bead tables keep no picture names: their `file` stays empty, as the
    # program writes them.
    table("Beads.xml", 1000, "Beads", "False", beads,
          [("1 x 1", 1, 1, [cost for *_, cost in HAMA_BEADS])], picture="")
    mini = [(i + 1, name, r, g, b) for i, (name, r, g, b) in enumerate(MINISTECK_COLOURS)]
    table("Ministeck.xml", 10000, "Ministeck", "False", mini,
          [(pid, w, h, [cost] * len(mini)) for pid, w, h, cost in MINISTECK_PIECES],
          ministeck=True)


if __name__ == "__main__":
    main()
