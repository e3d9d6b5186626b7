#!/usr/bin/env bash
# A photo mosaic drawn with its pictures against ImageMagick's montage of the
# same tiles.
#
#   bench/photomosaic_vs_montage.sh [BUILD_DIR] [PICTURE]
#
# Paints 500 pictures of 64 x 64 pixels in 10 groups, makes a picture table of
# them (tegulor-cli pictures table), then times
#     tegulor-cli mosaic PICTURE --studs 200 --vertical 150 --photo-mosaic
#         --use-pictures --multiplier 16        (matching, layout, drawing, PNG)
#     montage TILES... -tile 200x150 -geometry 16x16+0+0   (the same tiles in
#         row order, given as arguments: the usual policy refuses "@list")
# and prints both times, their ratio (aim: a tenth of montage's time), the
# photo matching's own time and its memo hits. montage needs about 2 GB; it
# reads bench/policy.xml.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
picture="${2:-../shared/samples/astronaut.png}"
[ -f "$picture" ] || picture=tests/data/pictures/astronaut.png
cli="$build/src/cli/tegulor-cli"
[ -x "$cli" ] || { echo "no $cli: build the target tegulor-cli" >&2; exit 1; }
command -v montage >/dev/null || { echo "montage not found (imagemagick)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TEGULOR_HOME="$work/home" MAGICK_CONFIGURE_PATH="$PWD/bench"
pics="$work/pics"
/usr/bin/python3 - "$pics" <<'PY'
import colorsys, os, random, sys
from PIL import Image, ImageDraw
folder = sys.argv[1]
os.makedirs(folder)
random.seed(5)
for g in range(10):
    r, gr, b = (int(255 * v) for v in colorsys.hsv_to_rgb(g / 10.0, 0.3 + 0.05 * g, 0.25 + 0.07 * g))
    for i in range(50):
        image = Image.new("RGB", (64, 64), (r, gr, b))
        draw = ImageDraw.Draw(image)
        for _ in range(6):  # a few shapes, so the pictures' cells differ
            x, y = random.randrange(64), random.randrange(64)
            shade = random.randint(-50, 50)
            draw.ellipse((x - 12, y - 12, x + 12, y + 12),
                         fill=tuple(max(0, min(255, c + shade)) for c in (r, gr, b)))
        image.save(os.path.join(folder, "G%02d_%03d.bmp" % (g, i)))
PY
"$cli" pictures table "$pics" --name Bench --out "$work" >/dev/null

ms() { local s e; s=$(date +%s%N); "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; exit 1; }; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
ours_ms=$(ms "$cli" mosaic "$picture" --table "$work/Bench.xml" --studs 200 --vertical 150 \
  --photo-mosaic --use-pictures --multiplier 16 --out "$work/o" --json "$work/r.json" --quiet)
read -r match_ms draw_ms hits studs < <(/usr/bin/python3 - "$work/r.json" "$pics" "$work/tiles.txt" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))
p = r["photoMosaic"]
tiles = sorted(p["pictures"], key=lambda t: (t[1], t[0]))
assert all(t[2] for t in tiles), "a picture is missing"
with open(sys.argv[3], "w") as f:
    f.write("\0".join(t[2] for t in tiles))
print(p["matchMilliseconds"], p["drawMilliseconds"], p["memoHits"], r["grid"]["width"] * r["grid"]["height"])
PY
)
mapfile -d '' tiles <"$work/tiles.txt"
montage_run() { (cd "$pics" && montage "${tiles[@]}" -tile 200x150 -geometry 16x16+0+0 "$work/montage.png"); }
montage_ms=$(ms montage_run)
echo "studs = $studs (all 1 x 1: the pictures are one stud each)"
echo "tegulor_photo_mosaic_ms = $ours_ms (matching $match_ms ms, drawing $draw_ms ms, memo hits $hits)"
echo "montage_ms = $montage_ms ($(identify -format '%wx%h' "$work/montage.png"))"
awk -v t="$ours_ms" -v m="$montage_ms" 'BEGIN { r = t / (m < 1 ? 1 : m);
  printf "ratio_photo_mosaic_vs_montage = %.3f (aim <= 0.1): %s\n", r, r <= 0.1 ? "ok" : "SLOWER THAN AIMED" }'
