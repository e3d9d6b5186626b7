#!/usr/bin/env bash
# Spreadsheet blueprints of a 300 x 300 stud mosaic against LibreOffice, in
# one run on the same machine:
#   - ours: tegulor-cli mosaic with --xlsx, then with --xls, each timed
#     minus the same run without a spreadsheet (the mosaic itself);
#   - LibreOffice: soffice --headless --convert-to xls of our .xlsx.
# Prints both times and the ratios .xlsx / LibreOffice and .xls / .xlsx.
#
#   bench/spreadsheet_vs_libreoffice.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$build/src/cli/tegulor-cli"
[ -x "$cli" ] || { echo "no $cli: build tegulor-cli first" >&2; exit 1; }
command -v soffice >/dev/null || { echo "soffice not found (scripts/setup installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TEGULOR_HOME="$work/home" TEGULOR_DATA_DIR="$PWD/data"
picture=tests/data/pictures/astronaut.png

seconds() { # seconds a command takes
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
plain=$(seconds "$cli" mosaic "$picture" --studs 300 --vertical 300 --out "$work/plain" --quiet)
xlsx=$(seconds "$cli" mosaic "$picture" --studs 300 --vertical 300 --out "$work/xlsx" --xlsx --quiet)
xls=$(seconds "$cli" mosaic "$picture" --studs 300 --vertical 300 --out "$work/xls" --xls --quiet)
file=$(ls "$work"/xlsx/*.xlsx)
lo=$(seconds soffice -env:UserInstallation=file://"$work/lo" --headless --convert-to xls --outdir "$work/lo-out" "$file")
ls "$work"/lo-out/*.xls >/dev/null
ours_xlsx=$(echo "$xlsx - $plain" | bc -l)
ours_xls=$(echo "$xls - $plain" | bc -l)
printf 'mosaic alone          %6.2f s\n' "$plain"
printf '.xlsx (ours)          %6.2f s\n' "$ours_xlsx"
printf '.xls  (ours)          %6.2f s\n' "$ours_xls"
printf 'LibreOffice .xlsx->.xls %6.2f s\n' "$lo"
printf 'ratio .xlsx / LibreOffice  %.3f\n' "$(echo "$ours_xlsx / $lo" | bc -l)"
printf 'ratio .xls / .xlsx         %.3f\n' "$(echo "$ours_xls / $ours_xlsx" | bc -l)"
