#!/bin/bash
# Times `tavix-cli convert` against iconv on the same generated Shift_JIS
# page (10 MB unless MEGABYTES), side by side, several times, writing to a
# file on the same disk as a user would; then the converters' cores.
#   bench/encoding/compare_iconv.sh BUILD_DIR [REPETITIONS] [MEGABYTES]
set -euo pipefail
build=${1:?usage: compare_iconv.sh BUILD_DIR [REPETITIONS] [MEGABYTES]}
reps=${2:-5}
mb=${3:-10}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
page=$dir/page.html
"$build/bench/encoding_make_page" "$page" "$mb"
ls -l "$page"
TIMEFORMAT="%3R %3U %3S"
run() {  # prints "wall user sys" of one run, in seconds
  { time "$@" > "$dir/out" 2>/dev/null; } 2>&1 | tail -1
}
for target in euc jis; do
  [ "$target" = euc ] && name=EUC-JP || name=ISO-2022-JP
  for i in $(seq "$reps"); do
    t1=$(run "$build/bin/tavix-cli" convert --to "$target" "$page")
    # -c: iconv skips what the target lacks (half-width katakana in JIS).
    t2=$(run iconv -c -f CP932 -t "$name" "$page")
    echo "$target $i $t1 $t2" | awk '{
      printf "%s #%s  tavix-cli convert: %s s wall, %.3f s cpu   iconv: %s s wall, %.3f s cpu   iconv/tavix cpu %.1fx\n",
        $1, $2, $3, $4 + $5, $6, $7 + $8, ($7 + $8) / ($4 + $5 > 0 ? $4 + $5 : 0.001) }'
  done
done
echo "== the converters' cores (minimum over repetitions)"
"$build/bench/encoding_bench" --benchmark_filter='^Convert' --benchmark_repetitions=9 \
  --benchmark_report_aggregates_only=true 2>&1 | grep -E '_min|Benchmark|---'
