#!/bin/bash
# Times `tavix-cli check` against `tidy -q -e` on the same Shift_JIS page,
# side by side, several times, and the checker's core alone on that page.
# Without PAGE the tag-dense real page of make_real_page.sh (11 MB) is used;
# PAGE=generated takes the generated 10 MB page of check_bench instead.
#   bench/check/compare_tidy.sh BUILD_DIR [REPETITIONS] [PAGE]
set -euo pipefail
build=${1:?usage: compare_tidy.sh BUILD_DIR [REPETITIONS] [PAGE]}
reps=${2:-3}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if ! command -v tidy > /dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends tidy
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
case "${3:-}" in
  "") page=$dir/page.html; "$here/make_real_page.sh" "$page" 11 ;;
  generated) page=$dir/page.html; "$build/bench/check_bench" --write-page="$page" 10 ;;
  *) page=$3 ;;
esac
ls -l "$page"
echo "tags: $(tr -cd '<' < "$page" | wc -c)"
TIMEFORMAT="%3R %3U %3S"
run() {  # prints "wall user sys" of one run, in seconds
  { time "$@" > /dev/null 2>&1; } 2>&1 | tail -1
}
for i in $(seq "$reps"); do
  echo "== repetition $i"
  t1=$(run "$build/bin/tavix-cli" check "$page")
  # tidy exits 1 or 2 for a page with warnings or errors.
  t2=$(run tidy -q -e -shiftjis "$page" || true)
  echo "$t1 $t2" | awk '{
    printf "  tavix-cli check: %s s wall, %s s user, %s s sys\n", $1, $2, $3
    printf "  tidy -q -e:      %s s wall, %s s user, %s s sys\n", $4, $5, $6
    printf "  tidy/tavix: %.1fx wall, %.1fx user+sys\n", $4 / ($1 > 0 ? $1 : 0.001),
           ($5 + $6) / ($2 + $3 > 0 ? $2 + $3 : 0.001) }'
done
echo "== the checker's core on the same page"
"$build/bench/check_bench" --page="$page" --elements="$build/bin/ElementList.dat" \
  --benchmark_filter=BM_CheckPage --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
