#!/usr/bin/env bash
# Video mosaics against FFmpeg's own filter chain, both timed as whole
# processes in the same run.
#
#   [ROUNDS=3] bench/video_vs_ffmpeg.sh [BUILD_DIR] [LONG_SECONDS]
#
# Source: a 10 s 320 x 240 25 fps lavfi testsrc clip (250 frames, ffv1).
# Ours:   tegulor-cli video CLIP --studs 64 --size 800 (768 x 576 frames)
#         --codec mjpeg --from 0 --frames 250, with --threads 1 and 2
#         (every frame prepared, matched, laid out in bricks, drawn with studs).
# FFmpeg: scale=64:48:flags=area, paletteuse=dither=none with a 16 x 16
#         palette of the same table's colours, scale=768:576:flags=neighbor,
#         mjpeg (no bricks, no studs).
# Printed: frames per second of each (ours: the best of ROUNDS), the ratio of 2 threads to 1 (target
# >= 1.7 on two free cores), ours (2 threads) to FFmpeg (target >= 0.2), and
# the peak memory of a LONG_SECONDS (default 100: 2,500 frames) conversion
# against the 250-frame one (target: within 10 %).
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
build="${1:-build}"
long_seconds="${2:-100}"
rounds="${ROUNDS:-3}"
cli="$here/$build/src/cli/tegulor-cli"
[ -x "$cli" ] || { echo "no $cli: build the target tegulor-cli" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg not found" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export TEGULOR_HOME="$work/home"

make_clip() { # SECONDS FILE
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc=size=320x240:rate=25:duration=$1" \
    -c:v ffv1 -pix_fmt bgr0 "$2"
}

# Runs "$@" under /usr/bin/time -v; sets secs and peak_mb.
timed() {
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; return 1; }
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" \
         | awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
  peak_mb=$(( $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt") / 1024 ))
}

frames_of() {
  ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$1"
}

make_clip 10 "$work/clip.avi"

ours() { # THREADS FRAMES CLIP OUT
  timed "$cli" video "$3" --out "$4" --studs 64 --size 800 --codec mjpeg --from 0 --frames "$2" \
    --threads "$1" --quiet
}

# The two thread counts alternate for ROUNDS rounds and the best time of
# each counts: on a shared machine one run alone can be off by a fifth.
secs1=; secs2=; peak250=0
for round in $(seq "$rounds"); do
  ours 1 250 "$work/clip.avi" "$work/ours1.avi"; echo "round $round, 1 thread:  $secs s"
  secs1=$(awk -v a="$secs" -v b="${secs1:-$secs}" 'BEGIN { print (a < b ? a : b) }')
  ours 2 250 "$work/clip.avi" "$work/ours2.avi"; echo "round $round, 2 threads: $secs s"
  secs2=$(awk -v a="$secs" -v b="${secs2:-$secs}" 'BEGIN { print (a < b ? a : b) }')
  # The memory peaks compared are both of 2 threads: two workers hold twice
  # the frames in flight of one.
  [ "$peak_mb" -gt "$peak250" ] && peak250=$peak_mb
done
[ "$(frames_of "$work/ours2.avi")" = 250 ] || { echo "our video does not hold 250 frames" >&2; exit 1; }

# The palette: the colours of the built-in table our runs used, repeated to
# fill 16 x 16.
table="$(find "$TEGULOR_HOME" -name EmergencySet.xml | head -1)"
/usr/bin/python3 - "$table" "$work/palette.ppm" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
cols = [tuple(int(re.search(r"<%s>(\d+)</%s>" % (c, c), block).group(1)) for c in ("red", "green", "blue"))
        for block in re.findall(r"<color[^>]*>(.*?)</color>", text.split("<bricks>")[0], re.S)]
cols = (cols * (256 // len(cols) + 1))[:256]
with open(sys.argv[2], "wb") as f:
    f.write(b"P6\n16 16\n255\n" + bytes(v for c in cols for v in c))
PY
timed ffmpeg -hide_banner -loglevel error -y -i "$work/clip.avi" -i "$work/palette.ppm" -lavfi \
  "[0:v]scale=64:48:flags=area[s];[s][1:v]paletteuse=dither=none,scale=768:576:flags=neighbor" \
  -c:v mjpeg -q:v 2 "$work/ffmpeg.avi"
secs_ff=$secs

make_clip "$long_seconds" "$work/long.avi"
long_frames=$(( long_seconds * 25 ))
ours 2 "$long_frames" "$work/long.avi" "$work/long_out.avi"; peak_long=$peak_mb

awk -v s1="$secs1" -v s2="$secs2" -v sf="$secs_ff" -v p1="$peak250" -v pl="$peak_long" -v lf="$long_frames" 'BEGIN {
  printf "ours, 1 thread:   %6.1f frames/s (%.2f s)\n", 250 / s1, s1
  printf "ours, 2 threads:  %6.1f frames/s (%.2f s)\n", 250 / s2, s2
  printf "FFmpeg:           %6.1f frames/s (%.2f s)\n", 250 / sf, sf
  printf "2 threads / 1 thread: %.2f (target >= 1.7)\n", s1 / s2
  printf "ours / FFmpeg:        %.3f (target >= 0.2)\n", sf / s2
  printf "peak memory: %d MB for 250 frames, %d MB for %d frames: ratio %.2f (target <= 1.10)\n", p1, pl, lf, pl / p1
}'
