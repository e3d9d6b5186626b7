#!/usr/bin/env bash
# The whole render/save path against ImageMagick, both sides timed as whole
# processes in the same run.
#
#   bench/render_vs_imagemagick.sh [BUILD_DIR]
#
# Two cases from tests/data/pictures/astronaut.png:
#   small: 96 x 72 studs, 40 px per stud, a 16-colour table
#   large: 1296 x 1296 studs, 8 px per stud, a 150-colour table
# Ours:   tegulor-cli mosaic PICTURE --table T --studs W --vertical H
#         --multiplier P --no-crop --out DIR (prepare, match, lay out, draw with studs, PNG)
# Theirs: convert PICTURE -resize WxH! -dither None -remap PALETTE.png
#         -filter point -resize (W*P)x(H*P)! OUT.png
# with the same colours as the table. ImageMagick reads bench/policy.xml
# (MAGICK_CONFIGURE_PATH), which allows the large picture. Each side runs
# under /usr/bin/time -v: the script prints wall seconds, the ratio (targets:
# small <= 0.3, large <= 0.2), our peak memory against one full-size ARGB
# picture (target <= 1.5) and the files our run left in its temporary folder
# (target: none).
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
build="${1:-build}"
cli="$build/src/cli/tegulor-cli"
[ -x "$cli" ] || { echo "no $cli: build the target tegulor-cli" >&2; exit 1; }
im=""
for candidate in magick convert-im6.q16 convert; do
  if command -v "$candidate" >/dev/null 2>&1; then im="$(command -v "$candidate")"; break; fi
done
[ -n "$im" ] || { echo "ImageMagick not found" >&2; exit 1; }
picture="$here/tests/data/pictures/astronaut.png"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export MAGICK_CONFIGURE_PATH="$here/bench"

# A table of N colours spread over the colour cube (one 1 x 1 shape) and the
# same colours as a palette picture for ImageMagick.
make_table() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import sys, zlib, struct
n, table, palette = int(sys.argv[1]), sys.argv[2], sys.argv[3]
cols = []
for i in range(n):
    v = (i * 2654435761) % 0xFFFFFF
    cols.append((max(1, v >> 16), (v >> 8) & 255, v & 255))
with open(table, "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<dataset>\n  <unity>100</unity>\n'
            '  <library>Lego</library>\n  <folder/>\n  <bricklink>False</bricklink>\n'
            '  <catalogue>1.0.0.0</catalogue>\n  <combo>False</combo>\n  <set number="%d">\n' % n)
    for i, (r, g, b) in enumerate(cols):
        f.write('    <color number="%d">\n      <name>C%d</name>\n      <red>%d</red>\n'
                '      <green>%d</green>\n      <blue>%d</blue>\n    </color>\n' % (i + 1, i + 1, r, g, b))
    f.write('  </set>\n  <bricks>\n    <stone ID="3005">\n')
    for i in range(n):
        f.write('      <color number="%d">\n        <name>C%d</name>\n        <width>1</width>\n'
                '        <height>1</height>\n        <cost>5</cost>\n        <amount>0</amount>\n'
                '        <file>No file</file>\n      </color>\n' % (i + 1, i + 1))
    f.write('    </stone>\n  </bricks>\n</dataset>\n')
raw = b"".join(b"\0" + bytes([r, g, b]) for (r, g, b) in cols)
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, n, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
open(palette, "wb").write(png)
PY
}

# Runs "$@" under /usr/bin/time -v; sets secs and peak_mb.
timed() {
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; return 1; }
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" \
         | awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
  peak_mb=$(( $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt") / 1024 ))
}

run_case() {
  local name="$1" w="$2" h="$3" px="$4" colours="$5" target="$6"
  make_table "$colours" "$work/t$colours.xml" "$work/p$colours.png"
  local home="$work/home-$name"
  mkdir -p "$home"
  TEGULOR_HOME="$home" timed "$cli" mosaic "$picture" --table "$work/t$colours.xml" --studs "$w" \
    --vertical "$h" --multiplier "$px" --no-crop --out "$work/out-$name" --quiet
  local ours=$secs ours_mb=$peak_mb
  timed "$im" "$picture" -resize "${w}x${h}!" -dither None -remap "$work/p$colours.png" \
    -filter point -resize "$((w * px))x$((h * px))!" "$work/im-$name.png"
  local theirs=$secs theirs_mb=$peak_mb
  local full_mb=$(( w * px * h * px * 4 / 1048576 ))
  local left=$(find "$home" -path '*emp*' -type f \( -name '*~*' -o -name '*.bmp' -o -name 'img-r-*' \) | wc -l)
  echo "$name: ${w} x ${h} studs x ${px} px, $colours colours"
  echo "  tegulor_s = $ours (peak $ours_mb MB)   imagemagick_s = $theirs (peak $theirs_mb MB)"
  awk -v o="$ours" -v t="$theirs" -v g="$target" 'BEGIN { r = o / t;
    printf "  ratio = %.3f (target <= %s): %s\n", r, g, r <= g ? "ok" : "MISSED" }'
  awk -v m="$ours_mb" -v f="$full_mb" 'BEGIN { printf "  peak_vs_one_argb_picture = %.2f (%d MB / %d MB)\n", m / f, m, f }'
  echo "  work_files_left = $left"
}

run_case small 96 72 40 16 0.3
run_case large 1296 1296 8 150 0.2
