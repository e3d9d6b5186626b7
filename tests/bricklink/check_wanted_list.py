#!/usr/bin/python3
"""Runs 'tegulor-cli mosaic ... --json --wanted-list' and checks the list with
real readers: xmllint against docs/wanted-list.xsd, the items against the
report's counts (part, colour, quantity, in order), each MAXPRICE against the
used average of the installed prices file, the remarks as typed, and the
list named among the report's files. A second run into an unwritable results
folder must fail and write nothing."""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

cli, schema, picture, prices_file = sys.argv[1:5]
failures = []
REMARKS = 'Tom & Jerry <2x4> "red"'


def check(condition, message):
    if not condition:
        failures.append(message)


def run(args, home):
    env = dict(os.environ, TEGULOR_HOME=home, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([cli] + args, capture_output=True, env=env, timeout=300)


used_avg = {}
for item in ET.parse(prices_file).getroot():
    key = (list(item.attrib.values())[0], item.find("color").text)
    used_avg.setdefault(key, item.find("usedavg").text or "")

with tempfile.TemporaryDirectory() as home:
    out = os.path.join(home, "out")
    report_path = os.path.join(out, "run.json")
    r = run(["mosaic", picture, "--studs", "48", "--out", out, "--json", report_path, "--wanted-list",
             "--wanted-remarks", REMARKS], home)
    check(r.returncode == 0, "mosaic failed: %s" % r.stderr.decode())
    listing = os.path.join(out, "Bricklink_Want_List.xml")
    if r.returncode == 0:
        lint = subprocess.run(["xmllint", "--noout", "--schema", schema, listing], capture_output=True)
        check(lint.returncode == 0, "schema: %s" % lint.stderr.decode())
        report = json.load(open(report_path, encoding="utf-8"))
        check(os.path.abspath(listing) in [os.path.abspath(f) for f in report["files"]],
              "the list is not among the report's files: %s" % report["files"])
        items = ET.parse(listing).getroot().findall("ITEM")
        counts = report["counts"]
        check(len(items) == len(counts) and len(items) > 0, "%d items for %d counts" % (len(items), len(counts)))
        for item, count in zip(items, counts):
            got = [child.tag for child in item]
            check(got == ["ITEMTYPE", "ITEMID", "COLOR", "MAXPRICE", "MINQTY", "CONDITION", "REMARKS", "NOTIFY"],
                  "element order %s" % got)
            part, colour = count["shapeId"], str(count["colourNumber"])
            check(item.findtext("ITEMID") == part, "ITEMID %s != %s" % (item.findtext("ITEMID"), part))
            check(item.findtext("COLOR") == colour, "COLOR %s != %s" % (item.findtext("COLOR"), colour))
            check(item.findtext("MINQTY") == str(count["count"]), "MINQTY of %s/%s" % (part, colour))
            check((item.findtext("MAXPRICE") or "") == used_avg.get((part, colour), ""),
                  "MAXPRICE of %s/%s: %r" % (part, colour, item.findtext("MAXPRICE")))
            check(item.findtext("REMARKS") == REMARKS, "REMARKS %r" % item.findtext("REMARKS"))
            check(item.findtext("CONDITION") == "N" and item.findtext("NOTIFY") == "N", "condition/notify")
        check(any(used_avg.get((c["shapeId"], str(c["colourNumber"])), "") for c in counts),
              "no item found a price: the check would not see a wrong one")

    # A results folder that cannot be made (a file stands in its place).
    blocked = os.path.join(home, "blocked")
    open(blocked, "w").write("keep")
    r = run(["mosaic", picture, "--studs", "16", "--out", os.path.join(blocked, "x"), "--wanted-list"], home)
    check(r.returncode != 0, "a run into an unwritable folder succeeded")
    check(open(blocked).read() == "keep", "the blocking file was changed")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
