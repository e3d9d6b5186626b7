#!/usr/bin/env python3
"""tegulor-cli palette and pegboard mosaics end to end, read back with real
readers: xmllint for the saved table, pdfinfo / pdftotext / pdftoppm + PIL
for the pegboard blueprint, PIL for the pegboard picture.

Usage: check_pegboard_cli.py TEGULOR_CLI DATA_DIR SOURCE_PICTURE
"""
import json
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

cli, data, source = sys.argv[1:4]
work = tempfile.mkdtemp(prefix="pegboard-cli-")
env = dict(os.environ, TEGULOR_HOME=os.path.join(work, "home"), TEGULOR_DATA_DIR=data,
           QT_QPA_PLATFORM="offscreen")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def run(*args):
    return subprocess.run([cli, *args], env=env, cwd=work, capture_output=True, text=True, timeout=600)


def xpath(path, expression):
    return subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, text=True).stdout.strip()


# --- palettes ---------------------------------------------------------------
r = run("palette", "list")
check(r.returncode == 0 and re.search(r"^RAL\t\d+ colours$", r.stdout, re.M), "palette list names RAL")
r = run("palette", "show", "Hama")
check(r.returncode == 0 and r.stdout.splitlines()[0] == "H01 - R240 G240 B236", "palette show lines")

ral = os.path.join(work, "ral.xml")
r = run("palette", "save", "RAL", "--kind", "duplo", "--out", ral)
check(r.returncode == 0, "palette save RAL --kind duplo: " + r.stderr)
check(subprocess.run(["xmllint", "--noout", ral]).returncode == 0, "ral.xml passes xmllint")
check(xpath(ral, "count(/dataset/bricks/stone)") == "1", "one stone")
check(xpath(ral, "string(/dataset/bricks/stone/@ID)") == "3437", "stone 3437")
check(xpath(ral, "string(/dataset/unity)") == "100", "unity 100")
colours = int(xpath(ral, "count(/dataset/set/color)"))
check(colours >= 20, "every palette colour in the set")
check(xpath(ral, "count(/dataset/bricks/stone/color[width=2 and height=2 and cost=50 and amount=0])") == str(colours),
      "every entry 2 x 2 at cost 50")

damaged = os.path.join(work, "damaged.dat")
with open(damaged, "w", newline="") as f:
    f.write("x\r\nindex,code,red,green,blue,name\r\n0,A,1,2,3,Fine\r\n1,B,300,2,3,Too red\r\n")
r = run("palette", "save", damaged, "--kind", "lego", "--out", os.path.join(work, "d.xml"))
check(r.returncode == 1 and "damaged.dat, line 4" in r.stderr, "damaged palette refused: " + r.stderr)
check(not os.path.exists(os.path.join(work, "d.xml")), "nothing written for a damaged palette")
r = run("palette", "save", "--bead-set", "hama,nabbi", "--kind", "beads", "--out", os.path.join(work, "beads.xml"))
check(r.returncode == 0 and "Hama+Nabbi" in r.stdout, "bead set saved")
check(run("palette", "save", "RAL", "--kind", "bricks", "--out", ral).returncode == 2, "bad kind")

# --- pegboard mosaic and blueprint -------------------------------------------
out = os.path.join(work, "DIR")
report = os.path.join(work, "r.json")
r = run("mosaic", source, "--table", os.path.join(data, "tables", "Beads.xml"), "--pegboard", "Square_5",
        "--pdf", "--json", report, "--out", out)
check(r.returncode == 0, "pegboard mosaic: " + r.stderr)
pdf = os.path.join(out, os.path.splitext(os.path.basename(source))[0] + ".pdf")
check(os.path.exists(pdf), "the blueprint is in DIR")

board = Image.open(os.path.join(data, "pegboards", "Square_5.png")).convert("RGBA")
w, h = board.size
pegs = sum(1 for x in range(2, w - 2) for y in range(2, h - 2) if board.getpixel((x, y)) == (0, 0, 0, 255))
with open(report) as f:
    counts = json.load(f)["counts"]
beads = sum(c.get("count", 0) for c in counts) if isinstance(counts, list) else None
check(beads == pegs, f"report counts {beads} = pegs {pegs}")

info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
check(re.search(r"^Pages:\s+3$", info, re.M), "3 pages")
check("595 x 842 pts (A4)" in info, "A4")
check("Tegulor, Beads Shaped Build Blueprint" in info, "keywords")
text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
check('Project "Square_5"' in text, "project name")
legend = [int(n) for n in re.findall(r"\d+ = [^()]+\((\d+)x\)", text)]
total = re.search(r"Total beads: (\d+)", text)
check(total and int(total.group(1)) == sum(legend) == pegs, f"legend {sum(legend)} = total = {pegs}")


def rendered(path, page):
    prefix = os.path.join(work, "page")
    subprocess.run(["pdftoppm", "-r", "40", "-f", str(page), "-l", str(page), "-png", path, prefix], check=True)
    name = [n for n in os.listdir(work) if n.startswith("page") and n.endswith(".png")][0]
    picture = Image.open(os.path.join(work, name)).convert("RGB")
    os.remove(os.path.join(work, name))
    return picture


def coloured(picture):
    # Beads: pixels that are neither white-ish nor grey text.
    return [(x, y) for x in range(picture.width) for y in range(picture.height)
            if max(picture.getpixel((x, y))) - min(picture.getpixel((x, y))) > 40]


for page in (1, 2):
    check(len(coloured(rendered(pdf, page))) > 500, f"page {page} shows beads")

# A tall and a wide source: every bead on the page.
for name, size in (("tall.png", (120, 480)), ("wide.png", (480, 120))):
    picture = Image.new("RGB", size, (200, 40, 40))
    for x in range(size[0]):
        for y in range(size[1]):
            if (x // 30 + y // 30) % 2:
                picture.putpixel((x, y), (40, 90, 200))
    path = os.path.join(work, name)
    picture.save(path)
    r = run("mosaic", path, "--table", os.path.join(data, "tables", "Beads.xml"), "--pegboard", "Square_5",
            "--pdf", "--out", out)
    check(r.returncode == 0, name + ": " + r.stderr)
    doc = os.path.join(out, name.replace(".png", ".pdf"))
    for page in (1, 2):
        img = rendered(doc, page)
        points = coloured(img)
        check(points, f"{name} page {page} has beads")
        if points:
            right = max(p[0] for p in points)
            bottom = max(p[1] for p in points)
            check(right < img.width - 2 and bottom < img.height * 0.96,
                  f"{name} page {page}: beads within the page ({right}, {bottom}) of {img.size}")

# Bad input exits 1 with a message; nothing claims success.
for args, message in (
    (["--pegboard", "Nowhere_5"], "no pegboard"),
    (["--pegboard", "Square_5", "--peg-code", "7"], "--peg-code"),
    (["--peg-size", "3"], "needs --pegboard"),
):
    r = run("mosaic", source, "--table", os.path.join(data, "tables", "Beads.xml"), *args, "--out", out)
    check(r.returncode == 1 and message in r.stderr, f"{args}: {r.returncode} {r.stderr.strip()}")
r = run("mosaic", source, "--pegboard", "Square_5", "--out", out)
check(r.returncode == 1 and "bead table" in r.stderr, "pegboard needs a bead table")

print("ok" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
