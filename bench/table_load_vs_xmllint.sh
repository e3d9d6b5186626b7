#!/usr/bin/env bash
# Loading a large colour table against xmllint parsing the same file.
#
#   bench/table_load_vs_xmllint.sh [BUILD_DIR] [COLOURS] [IDENTICAL]
#
# Writes a LEGO table of COLOURS colours (default 300000, about 30 MB),
# IDENTICAL of them (default 3000) sharing one colour value, and one 1 x 1
# shape offered in the first 1000 colours, then times
#     tegulor-cli table info FILE      (read, check, classify, duplicate checks)
#     xmllint --noout FILE             (parse only)
# and prints the ratio (target: at most 3), the lines of output the load
# printed (the identical-colour list is capped) and the peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
colours="${2:-300000}"
identical="${3:-3000}"
cli="$build/src/cli/tegulor-cli"
[ -x "$cli" ] || { echo "no $cli: build the target tegulor-cli" >&2; exit 1; }
command -v xmllint >/dev/null || { echo "xmllint not found (libxml2-utils)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TEGULOR_HOME="$work/home"
table="$work/large.xml"
/usr/bin/python3 - "$table" "$colours" "$identical" <<'PY'
import sys
path, n, same = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<dataset>\n  <unity>100</unity>\n'
            '  <library>Lego</library>\n  <folder/>\n  <bricklink>False</bricklink>\n'
            '  <catalogue>1.0.0.0</catalogue>\n  <combo>False</combo>\n  <set number="%d">\n' % n)
    for i in range(n):
        v = 0x123456 if i < same else (i * 2654435761) % 0xFFFFFF
        f.write('    <color number="%d">\n      <name>Colour %d</name>\n      <red>%d</red>\n'
                '      <green>%d</green>\n      <blue>%d</blue>\n    </color>\n'
                % (i + 1, i + 1, v >> 16, (v >> 8) & 255, v & 255))
    f.write('  </set>\n  <bricks>\n    <stone ID="3005">\n')
    for i in range(min(n, 1000)):
        f.write('      <color number="%d">\n        <name>Colour %d</name>\n        <width>1</width>\n'
                '        <height>1</height>\n        <cost>5</cost>\n        <amount>0</amount>\n'
                '        <file>No file</file>\n      </color>\n' % (i + 1, i + 1))
    f.write('    </stone>\n  </bricks>\n</dataset>\n')
PY
echo "table = $(du -m "$table" | cut -f1) MB, $colours colours, $identical identical"

ms() { local s e; s=$(date +%s%N); "$@" >"$work/out.txt" 2>&1 || true; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
xml_ms=$(ms xmllint --noout "$table")
ours_ms=$(ms /usr/bin/time -v -o "$work/time.txt" "$cli" table info "$table")
peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
lines=$(wc -l <"$work/out.txt")
echo "xmllint_ms = $xml_ms"
echo "tegulor_table_info_ms = $ours_ms"
echo "tegulor_output_lines = $lines"
echo "tegulor_peak_mb = $(( peak_kb / 1024 ))"
awk -v t="$ours_ms" -v x="$xml_ms" 'BEGIN { r = t / (x < 1 ? 1 : x);
  printf "ratio_load_vs_xmllint = %.2f (target <= 3): %s\n", r, r <= 3 ? "ok" : "TOO SLOW" }'
