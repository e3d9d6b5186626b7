#!/bin/sh
# Contrast and saturation of a 4000 x 3000 picture, one thread, in CPU
# time (a busy machine inflates wall time): our
# adjustments against ImageMagick's "-level 10%,90% -modulate 100,60" minus
# ImageMagick's plain read of the same file, in the same run. The ratio
# ours / ImageMagick's work should be at most 0.5.
# Usage: bench/adjust_vs_imagemagick.sh BUILD_DIR
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
ours=$(taskset -c 0 "$build/bench/bench_adjust" --ppm "$work/big.ppm" --runs 3 | sed -n 's/^contrast+saturation \([0-9.]*\) ms$/\1/p')
best() { # best CPU time (user + system) in ms of three runs of the command
  /usr/bin/python3 - "$@" <<'PY'
import resource, subprocess, sys
best = None
for _ in range(3):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(sys.argv[1:], check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    ms = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000
    best = ms if best is None else min(best, ms)
print(int(best))
PY
}
export MAGICK_THREAD_LIMIT=1
read_ms=$(best taskset -c 0 convert "$work/big.ppm" null:)
full_ms=$(best taskset -c 0 convert "$work/big.ppm" -level 10%,90% -modulate 100,60 null:)
work_ms=$((full_ms - read_ms))
echo "ImageMagick: read $read_ms ms, read + level + modulate $full_ms ms, work $work_ms ms"
echo "tegulor contrast + saturation: $ours ms"
awk -v o="$ours" -v m="$work_ms" 'BEGIN { r = o / m; printf "ratio %.2f (target <= 0.5) %s\n", r, (r <= 0.5 ? "ok" : "SLOW") }'
