#!/usr/bin/env bash
# Whole-chain figures of the mosaic command, in one run on this machine:
#  (a) the demo chain at 96 x 96 studs, 20 pixels per stud, emergency table,
#      PNG in and out, against ImageMagick doing the nearest part of that job
#      (resize, remap to the table's colours, point-scale by 20);
#  (b) 1296 x 1296 studs, a 40-colour table with 10 shapes, 8 pixels per stud:
#      the layout time from the layout benchmark and the whole chain's time and
#      peak memory from /usr/bin/time -v.
# Usage: bench/chain_benchmarks.sh [BUILD_DIR]   (built with -DTEGULOR_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$build/src/cli/tegulor-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TEGULOR_HOME="$work/home" TEGULOR_DATA_DIR="$PWD/data" QT_QPA_PLATFORM=offscreen
picture="tests/data/pictures/astronaut.png"

seconds() { # command... -> wall seconds of the best of three runs
  /usr/bin/python3 -c '
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print("%.3f" % best)' "$@"
}

# (a) The palette of the emergency table, one pixel per colour.
"$cli" mosaic "$picture" --studs 96 --vertical 96 --out "$work/a" --quiet >/dev/null 2>&1 || true
/usr/bin/python3 - "$TEGULOR_HOME/Temp/EmergencySet.xml" "$work/pal.ppm" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
colours = [[int(c[i].text) for i in (1, 2, 3)] for c in next(e for e in root if e.tag == "set")]
with open(sys.argv[2], "w") as f:
    f.write("P3\n%d 1\n255\n" % len(colours))
    f.write(" ".join("%d %d %d" % tuple(c) for c in colours) + "\n")
PY
convert "$work/pal.ppm" "$work/pal.png"
ours=$(seconds "$cli" mosaic "$picture" --studs 96 --vertical 96 --multiplier 20 --out "$work/a" --quiet)
theirs=$(seconds convert "$picture" -resize '96x96!' -dither None -remap "$work/pal.png" -filter point -resize 2000% "$work/im.png")
echo "(a) demo chain 96 x 96 studs, 20 px/stud: tegulor ${ours}s, ImageMagick ${theirs}s, ratio $(/usr/bin/python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$ours" "$theirs")"

# (b) A 40-colour, 10-shape table cut from the shipped brick table.
/usr/bin/python3 - "data/tables/LEGO bricks.xml" "$work/bench40.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1]); root = tree.getroot()
colour_set = next(e for e in root if e.tag == "set")
kept = list(colour_set)[:40]
for c in list(colour_set)[40:]:
    colour_set.remove(c)
colour_set.set("number", str(len(kept)))
numbers = {c.get("number") for c in kept}
bricks = next(e for e in root if e.tag == "bricks")
for stone in list(bricks)[10:]:
    bricks.remove(stone)
for stone in bricks:
    for entry in list(stone):
        if entry.get("number") not in numbers:
            stone.remove(entry)
tree.write(sys.argv[2], encoding="UTF-8", xml_declaration=True)
PY
convert "$picture" -resize 1296x1296 "$work/big.png"
/usr/bin/time -v "$cli" mosaic "$work/big.png" --table "$work/bench40.xml" --studs 1296 --vertical 1296 \
  --multiplier 8 --out "$work/b" --quiet 2> "$work/time.txt" >/dev/null
echo "(b) whole chain 1296 x 1296 studs, 40 colours, 10 shapes, 8 px/stud:"
grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$work/time.txt" | sed 's/^\s*/    /'
if [ -x "$build/bench/bench_layout" ]; then
  echo "    layout alone (bench_layout):"
  "$build/bench/bench_layout" 2>/dev/null | sed 's/^/      /'
fi
