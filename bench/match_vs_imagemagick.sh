#!/usr/bin/env bash
# Colour matching against ImageMagick's remap, in the same run on the same
# prepared picture and palette.
#
#   bench/match_vs_imagemagick.sh [BUILD_DIR] [REPEAT]
#
# BUILD_DIR (default build-bench, configured with -DTEGULOR_BENCH=ON) must
# hold bench/bench_match. The bench makes a 1296 x 1296 stud picture from
# tests/data/pictures/astronaut.png and a 150-colour table, times Tegulor's
# matching, and leaves prepared.png and palette.png behind; ImageMagick then
# runs
#     convert prepared.png -dither None -remap palette.png out.png
# on the very same files. Both sides are timed file to file (read the PNG,
# match, write the PNG): that is the like-for-like ratio. ImageMagick's
# remap alone is estimated by subtracting a plain read-and-write of the same
# picture, and set against Tegulor's in-memory matching.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
repeat="${2:-5}"
bench="$build/bench/bench_match"
if [ ! -x "$bench" ]; then
  echo "no $bench: configure with -DTEGULOR_BENCH=ON and build the target bench_match" >&2
  exit 1
fi
# The real ImageMagick binary (a wrapper script named convert would add its
# own start-up time to the baseline).
im=""
for candidate in magick convert-im6.q16 convert; do
  if command -v "$candidate" >/dev/null 2>&1; then
    im="$(command -v "$candidate")"
    break
  fi
done
[ -n "$im" ] || { echo "ImageMagick not found" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export TEGULOR_HOME="$work/home"

"$bench" --out "$work" --repeat "$repeat" 2>/dev/null | tee "$work/bench.txt"
value() { sed -n "s/^$1 = //p" "$work/bench.txt"; }

# Best of REPEAT wall-clock runs, in milliseconds.
best_ms() {
  local best=""
  for _ in $(seq "$repeat"); do
    local start end ms
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

im_remap=$(best_ms "$im" "$work/prepared.png" -dither None -remap "$work/palette.png" "$work/im_out.png")
im_copy=$(best_ms "$im" "$work/prepared.png" "$work/im_copy.png")
im_colours=$("$im" "$work/im_out.png" -format %k info:)

tegulor_match=$(value match_ms)
tegulor_file=$(value match_file_to_file_ms)
echo "imagemagick = $im"
echo "imagemagick_remap_file_to_file_ms = $im_remap"
echo "imagemagick_read_write_only_ms = $im_copy"
echo "imagemagick_colours_used = $im_colours"
awk -v t="$tegulor_file" -v i="$im_remap" 'BEGIN { printf "ratio_file_to_file = %.3f (tegulor %.1f ms / imagemagick %.1f ms)\n", t / i, t, i }'
awk -v t="$tegulor_match" -v i="$im_remap" -v c="$im_copy" 'BEGIN {
  r = i - c; if (r < 1) r = 1;
  printf "ratio_matching_only = %.3f (tegulor %.1f ms / imagemagick remap about %.1f ms)\n", t / r, t, r }'
echo "prepare_and_match_96x72_ms = $(value prepare_and_match_96x72_ms)"
