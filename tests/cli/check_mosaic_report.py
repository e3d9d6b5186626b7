#!/usr/bin/python3
"""Runs 'tegulor-cli mosaic ... --json' and checks the report with real readers:
the JSON Schema, the grid coverage by the anchors, the counts against the
anchors, and the cost against the table file's own costs."""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import jsonschema

cli, schema_path, picture = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(args, home):
    env = dict(os.environ, TEGULOR_HOME=home, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([cli] + args, capture_output=True, env=env, timeout=300)


def read_table(path):
    """The table file's own shape sizes (ID -> (width, height)) and costs
    ((shape ID, colour number) -> cost)."""
    sizes, costs = {}, {}
    root = ET.parse(path).getroot()
    bricks = next(c for c in root if c.tag.lower() == "bricks")
    for stone in bricks:
        shape_id = list(stone.attrib.values())[0]
        for colour in stone:
            values = list(colour)
            sizes[shape_id] = (int(values[1].text), int(values[2].text))
            costs[(shape_id, int(colour.attrib["number"]))] = int(values[3].text)
    return sizes, costs


schema = json.load(open(schema_path))
with tempfile.TemporaryDirectory() as home:
    out = os.path.join(home, "out")
    result = run(["mosaic", picture, "--studs", "48", "--out", out, "--json", "-"], home)
    check(result.returncode == 0, "mosaic failed: %s" % result.stderr.decode())
    report = json.loads(result.stdout)
    jsonschema.validate(report, schema)

    width, height = report["grid"]["width"], report["grid"]["height"]
    check((width, height) == (48, 48), "grid is %dx%d" % (width, height))
    cover = [[0] * width for _ in range(height)]
    placed = {}
    previous = (-1, -1)
    for x, y, colour, ex, ey in report["anchors"]:
        check((y, x) > previous, "anchors are not in row-major order at %d,%d" % (x, y))
        previous = (y, x)
        if colour < 0:
            continue
        for yy in range(y, y + ey):
            for xx in range(x, x + ex):
                cover[yy][xx] += 1
        placed[(min(ex, ey), max(ex, ey), colour)] = placed.get((min(ex, ey), max(ex, ey), colour), 0) + 1
    check(all(v == 1 for row in cover for v in row), "anchors do not cover every stud exactly once")

    sizes, costs = read_table(report["table"]["path"])
    counted = {}
    for entry in report["counts"]:
        w, h = sizes[entry["shapeId"]]
        key = (min(w, h), max(w, h), entry["colourIndex"])
        counted[key] = counted.get(key, 0) + entry["count"]
    check(counted == placed, "counts differ from the anchors")

    expected = sum(costs[(e["shapeId"], e["colourNumber"])] * e["count"] for e in report["counts"])
    check(report["totalCost"]["units"] == expected,
          "total cost %s, the table's costs give %s" % (report["totalCost"]["units"], expected))
    check(abs(report["totalCost"]["amount"] - expected / report["table"]["unity"]) < 1e-9, "amount")
    check(report["crop"] is None or report["crop"]["x2"] >= report["crop"]["x1"], "crop")
    check(len(report["files"]) == 1 and os.path.isfile(report["files"][0]), "result image missing")
    check(report["files"][0].endswith("astronaut_Result.png"), "result name %s" % report["files"][0])

    # A failed run writes no report, exits non-zero and says why on stderr.
    target = os.path.join(home, "failed.json")
    result = run(["mosaic", os.path.join(home, "missing.png"), "--out", out, "--json", target], home)
    check(result.returncode != 0, "a missing picture did not fail")
    check(not os.path.exists(target), "a failed run wrote a report")
    check(b"mosaic:" in result.stderr, "no message on stderr")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("report checks passed")
