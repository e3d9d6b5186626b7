#!/usr/bin/python3
"""Checks the goo brush's files with PIL.

check_goo.py canvas GOO MARGIN        the goo picture is pure white in the MARGIN
                                      columns at both sides and not white beside them
check_goo.py preview GOO PREVIEW PEGBOARD
                                      every peg's bead in the preview has the goo
                                      picture's colour at the scaled peg point
check_goo.py changed BEFORE AFTER     prints the bounding box of the changed pixels
check_goo.py colour PICTURE X Y       prints the pixel's colour as R,G,B
Prints OK or the first fault; exits 1 on a fault.
"""
import sys
from PIL import Image, ImageChops


def rgb(path):
    return Image.open(path).convert("RGB")


def main(argv):
    kind = argv[1]
    if kind == "canvas":
        goo, margin = rgb(argv[2]), int(argv[3])
        w, h = goo.size
        px = goo.load()
        for x in list(range(margin)) + list(range(w - margin, w)):
            for y in range(h):
                if px[x, y] != (255, 255, 255):
                    return "pixel %d,%d is %s, not white" % (x, y, px[x, y])
        inner = [px[x, y] for x in (margin, w - margin - 1) for y in range(h)]
        if all(p == (255, 255, 255) for p in inner):
            return "the picture does not start right after the margin"
    elif kind == "preview":
        goo, preview, board = rgb(argv[2]), rgb(argv[3]), rgb(argv[4])
        gw, gh = goo.size
        a, c = board.size
        if preview.size != board.size:
            return "preview is %s, pegboard %s" % (preview.size, board.size)
        bp, pp, gp = board.load(), preview.load(), goo.load()
        pegs = 0
        for x in range(a):
            for y in range(c):
                if bp[x, y] != (0, 0, 0):
                    continue
                pegs += 1
                # the goo pixel under the centre of the pegboard pixel
                sx, sy = (2 * x + 1) * gw // (2 * a), (2 * y + 1) * gh // (2 * c)
                if pp[x, y] != gp[sx, sy]:
                    return "peg %d,%d: bead %s, goo at %d,%d is %s" % (x, y, pp[x, y], sx, sy, gp[sx, sy])
        print("pegs", pegs)
    elif kind == "changed":
        box = ImageChops.difference(rgb(argv[2]), rgb(argv[3])).getbbox()
        print("none" if box is None else "%d %d %d %d" % box)
        return None
    elif kind == "colour":
        print("%d,%d,%d" % rgb(argv[2]).getpixel((int(argv[3]), int(argv[4]))))
        return None
    print("OK")
    return None


if __name__ == "__main__":
    fault = main(sys.argv)
    if fault:
        print(fault)
        sys.exit(1)
