#!/usr/bin/env bash
# Source analysis against skimage's rgb2lab, in the same run on the same
# picture, both on one core.
#
#   bench/analysis_vs_skimage.sh [BUILD_DIR]
#
# BUILD_DIR (default build-bench, configured with -DTEGULOR_BENCH=ON) must
# hold bench/bench_analysis. The bench scales tests/data/pictures/rocket.jpg
# to 4000 x 3000 pixels, counts its unique colours and matches them to a
# 150-colour table with all six engines; then /usr/bin/python3 times
# skimage.color.rgb2lab on the very same scaled picture (reading the PNG is
# not timed on either side). The target: the six engines and the counting
# together take at most half of rgb2lab's time.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
bench="$build/bench/bench_analysis"
if [ ! -x "$bench" ]; then
  echo "no $bench: configure with -DTEGULOR_BENCH=ON and build the target bench_analysis" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
one_core="taskset -c 0"
command -v taskset >/dev/null 2>&1 || one_core=""

$one_core "$bench" --picture tests/data/pictures/rocket.jpg --out "$work" | tee "$work/tegulor.txt"
ours=$(sed -n 's/^total_ms = //p' "$work/tegulor.txt")

OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 $one_core /usr/bin/python3 - "$work/scaled.png" <<'PY' | tee "$work/skimage.txt"
import sys, time
import numpy as np
from PIL import Image
from skimage.color import rgb2lab
picture = np.asarray(Image.open(sys.argv[1]).convert("RGB"))
start = time.perf_counter()
lab = rgb2lab(picture)
print("skimage_rgb2lab_ms = %.1f" % ((time.perf_counter() - start) * 1000.0))
PY
theirs=$(sed -n 's/^skimage_rgb2lab_ms = //p' "$work/skimage.txt")
ratio=$(/usr/bin/python3 -c "print('%.3f' % ($ours / $theirs))")
echo "ratio = $ratio (target <= 0.5)"
/usr/bin/python3 -c "import sys; sys.exit(0 if $ours <= 0.5 * $theirs else 1)" || { echo "slower than the target" >&2; exit 1; }
