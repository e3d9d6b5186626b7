#!/usr/bin/env bash
# Downloading a large update file over HTTPS against curl on the same URL.
#
#   bench/download_vs_curl.sh [BUILD_DIR] [MB] [RUNS]
#
# Writes a file of MB megabytes (default 50) of random bytes and an update
# page offering it, starts tests/support/tls_server.py (127.0.0.1, a free
# port, a CA made for this run) and, RUNS times (default 3) each, times
#     tegulor-cli update download --url PAGE --ca ca.pem --out DIR
#     curl --cacert ca.pem -o FILE URL
# under /usr/bin/time -v. Both files must be byte-identical to the original.
# Prints the best times and their ratio (target: at most 1.5), the peak
# memory of both, and tegulor-cli's peak for a 1 KB download of the same kind:
# the difference is the memory the large body costs (target: under 10 MB, the
# body is streamed to disk rather than held). The 1 KB download by both tools
# gives each one's fixed cost (start-up, page, handshake); the transfer ratio
# compares the times without it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
mb="${2:-50}"
runs="${3:-3}"
cli="$build/src/cli/tegulor-cli"
[ -x "$cli" ] || { echo "no $cli: build the target tegulor-cli" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl not found" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (package time)" >&2; exit 1; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen TEGULOR_HOME="$work/home"
mkdir -p "$work/root" "$work/certs" "$TEGULOR_HOME"

head -c "$((mb * 1024 * 1024))" /dev/urandom >"$work/root/big.bin"
head -c 1024 /dev/urandom >"$work/root/tiny.bin"
page() { # page NAME FILE
    local size sum
    size=$(stat -c %s "$work/root/$2")
    sum=$(sha256sum "$work/root/$2" | cut -d' ' -f1)
    printf 'version=999.0.0.0\nfile=%s\nurl=%s\nsize=%s\nsha256=%s\ninfo=benchmark\n' \
        "$2" "$2" "$size" "$sum" >"$work/root/$1"
}
page big.txt big.bin
page tiny.txt tiny.bin

/usr/bin/python3 tests/support/tls_server.py --dir "$work/certs" --root "$work/root" \
    --lifetime 1800 >"$work/server.txt" 2>&1 &
server_pid=$!
for _ in $(seq 300); do
    grep -q '^PORT ' "$work/server.txt" 2>/dev/null && break
    sleep 0.1
done
port=$(sed -n 's/^PORT //p' "$work/server.txt")
[ -n "$port" ] || { echo "the test server did not start:" >&2; cat "$work/server.txt" >&2; exit 1; }
base="https://127.0.0.1:$port"
ca="$work/certs/ca.pem"
echo "file = $mb MB, server = $base"

# run COMMAND...: wall time in ms and peak RSS in KB, "ms kb"
run() {
    local s e
    s=$(date +%s%N)
    /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 \
        || { echo "failed: $*" >&2; cat "$work/out.txt" >&2; exit 1; }
    e=$(date +%s%N)
    echo "$(( (e - s) / 1000000 )) $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")"
}
# measure NAME SERVED RESULT COMMAND...: runs COMMAND, checks that RESULT is
# byte-identical to the served file SERVED and keeps NAME's best time and
# highest peak.
declare -A best peak
measure() {
    local name=$1 served=$2 result=$3 ms kb
    shift 3
    rm -f "$result"
    read -r ms kb < <(run "$@")
    cmp -s "$work/root/$served" "$result" || { echo "$result differs from the served file" >&2; exit 1; }
    if [ -z "${best[$name]:-}" ] || [ "$ms" -lt "${best[$name]}" ]; then best[$name]=$ms; fi
    if [ "$kb" -gt "${peak[$name]:-0}" ]; then peak[$name]=$kb; fi
}

for _ in $(seq "$runs"); do
    for size in big tiny; do
        measure "ours-$size" "$size.bin" "$work/out-ours-$size/$size.bin" \
            "$cli" update download --url "$base/$size.txt" --ca "$ca" --out "$work/out-ours-$size"
        measure "curl-$size" "$size.bin" "$work/curl-$size.bin" \
            curl -sS --fail --cacert "$ca" -o "$work/curl-$size.bin" "$base/$size.bin"
    done
done

best_ours=${best[ours-big]}; best_tiny=${best[ours-tiny]}
best_curl=${best[curl-big]}; best_curl_tiny=${best[curl-tiny]}
peak_ours=${peak[ours-big]}; peak_tiny=${peak[ours-tiny]}; peak_curl=${peak[curl-big]}
echo "curl_ms = $best_curl (best of $runs)"
echo "tegulor_download_ms = $best_ours (best of $runs, page fetch and start-up included)"
echo "tegulor_tiny_download_ms = $best_tiny (the fixed cost: start-up, page, handshake)"
echo "curl_tiny_download_ms = $best_curl_tiny"
echo "curl_peak_mb = $(awk -v k="$peak_curl" 'BEGIN { printf "%.1f", k / 1024 }')"
echo "tegulor_peak_mb = $(awk -v k="$peak_ours" 'BEGIN { printf "%.1f", k / 1024 }')"
echo "tegulor_tiny_download_peak_mb = $(awk -v k="$peak_tiny" 'BEGIN { printf "%.1f", k / 1024 }')"
awk -v t="$best_ours" -v c="$best_curl" -v tt="$best_tiny" -v ct="$best_curl_tiny" \
    -v big="$peak_ours" -v tiny="$peak_tiny" 'BEGIN {
  r = t / (c < 1 ? 1 : c); extra = (big - tiny) / 1024
  transfer = (t - tt) / ((c - ct) < 1 ? 1 : (c - ct))
  printf "ratio_download_vs_curl = %.2f (target <= 1.5): %s\n", r, r <= 1.5 ? "ok" : "TOO SLOW"
  printf "ratio_transfer_vs_curl = %.2f (each side without its 1 KB download time)\n", transfer
  printf "extra_peak_mb = %.1f (target < 10): %s\n", extra, extra < 10 ? "ok" : "TOO MUCH" }'
