#!/usr/bin/python3
"""Judges a photo mosaic drawn with pictures, with PIL and the XML table.

Usage: check_photo_mosaic.py RESULT.png REPORT.json TABLE.xml STUD_PIXELS

Every brick of the report must show, in RESULT.png, the picture the report
names for it, turned a quarter counter-clockwise when the report says so and
scaled to the brick; the picture's group (the text before the first "_")
must be the name of the brick's colour in the table. A 1 x 2 brick with a
picture wider than high must be turned, a 2 x 1 brick must not. Prints a
summary line and exits non-zero with the reason on the first fault.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageStat


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def main():
    result_path, report_path, table_path, stud_pixels = sys.argv[1:5]
    sp = int(stud_pixels)
    report = json.load(open(report_path))
    table = ET.parse(table_path).getroot()
    folder = table.findtext("folder")
    names = [c.findtext("name") for c in table.find("set")]
    image = Image.open(result_path).convert("RGB")
    grid = report["grid"]
    if image.size != (grid["width"] * sp, grid["height"] * sp):
        fail("result is %s, grid %dx%d at %d pixels" % (image.size, grid["width"], grid["height"], sp))
    photo = report.get("photoMosaic")
    if not photo or not photo["drawn"] or not photo["matched"]:
        fail("the report has no drawn photo mosaic")
    if photo["missing"] != 0:
        fail("%d pictures missing" % photo["missing"])
    extents = {(a[0], a[1]): (a[2], a[3], a[4]) for a in report["anchors"] if a[3] > 0 and a[4] > 0}
    pictures = photo["pictures"]
    if len(pictures) != len(extents):
        fail("%d pictures for %d bricks" % (len(pictures), len(extents)))
    turned_tall = flat_wide = 0
    cache = {}
    for x, y, name, turned in pictures:
        colour, ex, ey = extents[(x, y)]
        if name.split("_")[0] != names[colour]:
            fail("brick at %d,%d of colour %s shows %s" % (x, y, names[colour], name))
        if name not in cache:
            cache[name] = Image.open(os.path.join(folder, name)).convert("RGB")
        source = cache[name]
        wide = source.width > source.height
        if wide and ex < ey and not turned:
            fail("%s not turned on the %dx%d brick at %d,%d" % (name, ex, ey, x, y))
        if wide and ex > ey and turned:
            fail("%s turned on the %dx%d brick at %d,%d" % (name, ex, ey, x, y))
        turned_tall += wide and ex == 1 and ey == 2
        flat_wide += wide and ex == 2 and ey == 1
        expected = (source.rotate(90, expand=True) if turned else source).resize((ex * sp, ey * sp), Image.BILINEAR)
        drawn = image.crop((x * sp, y * sp, (x + ex) * sp, (y + ey) * sp))
        # Compare the halves, so a picture drawn the wrong way round shows.
        for box in ((0, 0, ex * sp, ey * sp // 2), (0, ey * sp // 2, ex * sp, ey * sp),
                    (0, 0, ex * sp // 2, ey * sp), (ex * sp // 2, 0, ex * sp, ey * sp)):
            a = ImageStat.Stat(drawn.crop(box)).mean
            b = ImageStat.Stat(expected.crop(box)).mean
            if max(abs(p - q) for p, q in zip(a, b)) > 12:
                fail("brick at %d,%d (%s, %dx%d) shows %s where %s was expected"
                     % (x, y, name, ex, ey, [round(v) for v in a], [round(v) for v in b]))
    if turned_tall == 0:
        fail("no 1x2 brick showed a wide picture, the turn was not tried")
    print("OK %d bricks, %d turned 1x2, %d flat 2x1, memo hits %d"
          % (len(pictures), turned_tall, flat_wide, photo["memoHits"]))


if __name__ == "__main__":
    main()
