#!/bin/bash
# Times `tavix-cli check` against `tidy -q -e` on the same generated 10 MB
# Shift_JIS page, side by side, several times.
#   bench/check/compare_tidy.sh BUILD_DIR [REPETITIONS]
set -eu
build=${1:?usage: compare_tidy.sh BUILD_DIR [REPETITIONS]}
reps=${2:-3}
page=$(mktemp --suffix=.html)
trap 'rm -f "$page"' EXIT
"$build/bench/check_bench" --write-page="$page" 10
ls -l "$page"
i=1
while [ "$i" -le "$reps" ]; do
  echo "== repetition $i: tavix-cli check"
  time "$build/bin/tavix-cli" check "$page" > /dev/null
  echo "== repetition $i: tidy -q -e"
  time { tidy -q -e -shiftjis "$page" > /dev/null 2>&1 || true; }
  i=$((i + 1))
done
