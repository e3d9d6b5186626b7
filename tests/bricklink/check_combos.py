#!/usr/bin/python3
"""Makes a table of round-plate combinations with tegulor-cli and judges every
output with real readers: ImageMagick identify (picture sizes), PIL (corner and
centre colours), xmllint (the table and the wanted list), pdftotext/pdfinfo
(the combination pages) and openpyxl (the combination sheet).

  check_combos.py CLI PICTURE DATA_DIR WANTED_LIST_SCHEMA
DATA_DIR holds the installed BrickLink files (Bricklink_Colours.xml and
Bricklink_Prices.xml) the command prices from."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from decimal import Decimal, ROUND_HALF_EVEN

from PIL import Image
import openpyxl
import xlrd

cli, picture, data_dir, schema = sys.argv[1:5]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(args, home):
    env = dict(os.environ, TEGULOR_HOME=home, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([cli] + args, capture_output=True, env=env, timeout=600)


colours = {}  # number -> (name, (r, g, b)), in file order
for c in ET.parse(os.path.join(data_dir, "Bricklink_Colours.xml")).getroot():
    h = c.findtext("hex")
    colours[int(list(c.attrib.values())[0])] = (c.findtext("name"), tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)))
order = list(colours)
used_avg = {}
for item in ET.parse(os.path.join(data_dir, "Bricklink_Prices.xml")).getroot():
    used_avg.setdefault((list(item.attrib.values())[0], item.findtext("color")), item.findtext("usedavg") or "")


def price(part, colour):
    try:
        return Decimal(used_avg.get((part, str(colour)), "").replace(",", "."))
    except Exception:
        return Decimal(0)


def split(name):
    m = re.match(r"^([^+]*)\+([^_]*)_(\d+)\+(\d+)_", name)
    return (int(m.group(3)), int(m.group(4))) if m else None


with tempfile.TemporaryDirectory() as home:
    out = os.path.join(home, "DIR")
    r = run(["bricklink", "combos", "--colours", "1,5,11", "--name", "Trio", "--out", out], home)
    check(r.returncode == 0, "combos failed: %s %s" % (r.stdout.decode(), r.stderr.decode()))
    check("Made: 9" in r.stdout.decode(), "made count: %s" % r.stdout.decode())
    pictures = sorted(glob.glob(os.path.join(out, "Trio", "*_Combo.bmp")))
    check(len(pictures) == 9, "%d pictures" % len(pictures))
    pairs = set()
    for path in pictures:
        w, h = map(int, subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                                       text=True).stdout.split())
        check(60 <= w <= 119 and 60 <= h <= 119, "%s is %dx%d" % (path, w, h))
        s, rd = split(os.path.basename(path))
        pairs.add((s, rd))
        img = Image.open(path).convert("RGB")
        for corner in ((4, 4), (w - 5, 4), (4, h - 5), (w - 5, h - 5)):
            check(img.getpixel(corner) == colours[s][1], "%s corner %s: %s" % (path, corner, img.getpixel(corner)))
        check(img.getpixel((w // 2, h // 2)) == colours[rd][1],
              "%s centre %s" % (path, img.getpixel((w // 2, h // 2))))
    check(pairs == {(a, b) for a in (1, 5, 11) for b in (1, 5, 11)}, "pairs %s" % sorted(pairs))

    table = os.path.join(out, "Trio.xml")
    lint = subprocess.run(["xmllint", "--noout", table], capture_output=True)
    check(lint.returncode == 0, "table: %s" % lint.stderr.decode())
    root = ET.parse(table).getroot()
    check(root.findtext("combo") == "True", "combo is %r" % root.findtext("combo"))
    check(root.findtext("bricklink") == "True", "bricklink is %r" % root.findtext("bricklink"))
    cost_of = {}  # colour name -> (cost, square, round)
    for entry in root.iter("color"):
        if entry.find("cost") is None:
            continue
        s, rd = split(entry.findtext("file"))
        cost_of[entry.findtext("name")] = (int(entry.findtext("cost")), s, rd)
        expected = int(((price("3024", s) + price("4073", rd)) * 100).quantize(Decimal(1), ROUND_HALF_EVEN))
        check(int(entry.findtext("cost")) == expected,
              "%s costs %s, expected %d" % (entry.findtext("name"), entry.findtext("cost"), expected))
    check(len(cost_of) == 9, "%d priced colours" % len(cost_of))

    o = os.path.join(out, "o")
    report_path = os.path.join(out, "r.json")
    r = run(["mosaic", picture, "--table", table, "--studs", "32", "--out", o, "--json", report_path,
             "--wanted-list", "--pdf", "--xlsx", "--xls"], home)
    check(r.returncode == 0, "mosaic failed: %s" % r.stderr.decode())
    if r.returncode == 0:
        report = json.load(open(report_path, encoding="utf-8"))
        square, round_ = {}, {}
        total = 0
        for line in report["counts"]:
            cost, s, rd = cost_of[line["colourName"]]
            square[s] = square.get(s, 0) + line["count"]
            round_[rd] = round_.get(rd, 0) + line["count"]
            total += cost * line["count"]
        check(report["totalCost"]["units"] == total, "report total %s != %d" % (report["totalCost"], total))
        expected = [("3024", n, square[n]) for n in order if n in square] + \
                   [("4073", n, round_[n]) for n in order if n in round_]
        listing = os.path.join(o, "Bricklink_Want_List.xml")
        lint = subprocess.run(["xmllint", "--noout", "--schema", schema, listing], capture_output=True)
        check(lint.returncode == 0, "wanted list: %s" % lint.stderr.decode())
        items = [(i.findtext("ITEMID"), int(i.findtext("COLOR")), int(i.findtext("MINQTY")))
                 for i in ET.parse(listing).getroot().findall("ITEM")]
        check(items == expected, "wanted list %s != %s" % (items, expected))

        pdfs = glob.glob(os.path.join(o, "*.pdf"))
        check(len(pdfs) == 1, "pdfs %s" % pdfs)
        if pdfs:
            text = subprocess.run(["pdftotext", pdfs[0], "-"], capture_output=True, text=True).stdout
            for needle in ("Combo Project Summary", "Square 3024", "Round 4073", "1,1"):
                check(needle in text, "PDF lacks %r" % needle)
            check(subprocess.run(["pdfinfo", pdfs[0]], capture_output=True).returncode == 0, "pdfinfo failed")

        books = glob.glob(os.path.join(o, "*.xlsx"))
        check(len(books) == 1, "workbooks %s" % books)
        if books:
            sheet = openpyxl.load_workbook(books[0]).worksheets[0]
            labels = [str(c.value) for c in sheet["A"] if c.value is not None]
            for n in square:
                check("3024 %s" % colours[n][0] in labels, "no row 3024 %s" % colours[n][0])
            for n in round_:
                check("4073 %s" % colours[n][0] in labels, "no row 4073 %s" % colours[n][0])
            formulas = [c.value for row in sheet.iter_rows() for c in row
                        if isinstance(c.value, str) and c.value.startswith("=SUM(")]
            check(len(formulas) >= 2, "SUM formulas %s" % formulas)
            # The cost total of the sheet is the report's.
            values = openpyxl.load_workbook(books[0], data_only=True).worksheets[0]
            last = [row for row in values.iter_rows(values_only=True) if row[0] == "Total"]
            check(last and abs(last[0][3] - report["totalCost"]["amount"]) < 1e-9, "sheet total %s" % last)

        legacy = glob.glob(os.path.join(o, "*.xls"))
        check(len(legacy) == 1, "legacy workbooks %s" % legacy)
        if legacy:
            sheet = xlrd.open_workbook(legacy[0]).sheet_by_index(0)
            rows = {str(sheet.cell_value(r, 0)): sheet.row_values(r) for r in range(sheet.nrows)}
            for n in square:
                row = rows.get("3024 %s" % colours[n][0])
                check(row is not None and int(row[2]) == square[n], "xls 3024 %s: %s" % (colours[n][0], row))
                check(row is not None and row[4] == "3024 %s %d" % (colours[n][0], square[n]), "xls order %s" % row)
            for n in round_:
                row = rows.get("4073 %s" % colours[n][0])
                check(row is not None and int(row[2]) == round_[n], "xls 4073 %s: %s" % (colours[n][0], row))

    # Again without --replace: refused, the pictures stay; --replace makes them anew.
    r = run(["bricklink", "combos", "--colours", "1,5", "--name", "Trio", "--out", out], home)
    check(r.returncode == 1 and b"--replace" in r.stderr, "no refusal: %s" % r.stderr.decode())
    check(len(glob.glob(os.path.join(out, "Trio", "*.bmp"))) == 9, "older pictures touched")
    r = run(["bricklink", "combos", "--colours", "1,5", "--name", "Trio", "--out", out, "--replace"], home)
    check(r.returncode == 0, "--replace failed: %s" % r.stderr.decode())
    check(len(glob.glob(os.path.join(out, "Trio", "*.bmp"))) == 4, "not replaced")
    # Pictures only, then the table from their folder.
    r = run(["bricklink", "combos", "--colours", "11", "--name", "Solo", "--out", out, "--pictures-only"], home)
    check(r.returncode == 0 and not os.path.exists(os.path.join(out, "Solo.xml")), "pictures only: %s" % r.stderr)
    r = run(["bricklink", "combos", "--from-folder", os.path.join(out, "Solo"), "--name", "Solo", "--out", out], home)
    check(r.returncode == 0, "from folder: %s" % r.stderr.decode())
    check(os.path.exists(os.path.join(out, "Solo.xml")) and
          ET.parse(os.path.join(out, "Solo.xml")).getroot().findtext("combo") == "True", "Solo.xml")
    # A name that would leave the folder.
    r = run(["bricklink", "combos", "--colours", "1", "--name", "../up", "--out", out], home)
    check(r.returncode == 2 and not os.path.exists(os.path.join(home, "up")), "../up accepted")


def write_catalogue(folder):
    """A hand-made catalogue: White, Black, Trans-Clear and Blue+Green (a name
    that cannot be part of a picture name), all sold as 3024 and 4073."""
    os.makedirs(folder)
    cols = [(1, "White", "FFFFFF"), (11, "Black", "212121"), (12, "Trans-Clear", "EEEEEE"), (20, "Blue+Green", "2080A0")]
    with open(os.path.join(folder, "Bricklink_Catalogue.xml"), "w") as f:
        f.write("<catalogue>" + "".join(
            '<item ID="%s"><category>Plate</category><catalogue>1</catalogue><description>x</description>'
            '<width>1</width><length>1</length><height>0.4</height></item>' % p for p in ("3024", "4073"))
                + "</catalogue>")
    with open(os.path.join(folder, "Bricklink_Colours.xml"), "w") as f:
        f.write("<colours>" + "".join(
            '<colour number="%d"><name>%s</name><hex>%s</hex><red>%d</red><green>%d</green><blue>%d</blue></colour>'
            % (n, name, h, int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)) for n, name, h in cols) + "</colours>")
    pairs = [(p, n) for p in ("3024", "4073") for n, _, _ in cols]
    with open(os.path.join(folder, "Bricklink_Parts.xml"), "w") as f:
        f.write("<parts>" + "".join('<item ID="%s"><color>%d</color><offered>2</offered></item>' % pn
                                    for pn in pairs) + "</parts>")
    with open(os.path.join(folder, "Bricklink_Prices.xml"), "w") as f:
        f.write("<prices>" + "".join(
            '<item ID="%s"><color>%d</color><usedlots>1</usedlots><newlots>1</newlots><usedqty>9</usedqty>'
            '<newqty>9</newqty><usedmin>0.01</usedmin><newmin>0.01</newmin><usedavg>0.02</usedavg>'
            '<newavg>0.03</newavg><usedqtyavg>0.02</usedqtyavg><newqtyavg>0.02</newqtyavg><usedmax>0.1</usedmax>'
            '<newmax>0.1</newmax></item>' % pn for pn in pairs) + "</prices>")
    return {n: tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) for n, _, h in cols}


with tempfile.TemporaryDirectory() as home:
    data = os.path.join(home, "data")
    rgb = write_catalogue(data)
    out = os.path.join(home, "DIR")
    # One picture path blocked by a folder: that picture fails, the rest is made.
    os.makedirs(os.path.join(out, "Hand", "White+White_1+1_Combo.bmp"))
    r = run(["bricklink", "combos", "--colours", "1,11,12,20", "--name", "Hand", "--out", out, "--data", data,
             "--pictures-only"], home)
    text = r.stdout.decode()
    check(r.returncode == 1, "a failed picture must fail the command: %d" % r.returncode)
    check("Made: 8" in text and "Skipped: 1" in text and "Failed: 1" in text, "counts: %s" % text)
    check("Blue+Green (20)" in text, "the left-out colour is not named: %s" % text)
    # The see-through round plate lets the square show: its centre is neither plate colour.
    img = Image.open(os.path.join(out, "Hand", "Black+Trans-Clear_11+12_Combo.bmp")).convert("RGB")
    centre = img.getpixel((img.width // 2, img.height // 2))
    check(rgb[11][0] < centre[0] < rgb[12][0], "see-through centre %s" % (centre,))
    solid = Image.open(os.path.join(out, "Hand", "Trans-Clear+White_12+1_Combo.bmp")).convert("RGB")
    check(solid.getpixel((solid.width // 2, solid.height // 2)) == rgb[1], "solid centre")
    check(solid.getpixel((4, 4)) == rgb[12], "corner of the Trans-Clear square")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
