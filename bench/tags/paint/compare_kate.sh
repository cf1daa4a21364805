#!/bin/sh
# Times `tavix-cli colour` against kate-syntax-highlighter on the same
# generated Japanese page, side by side, several rounds.
#   bench/tags/paint/compare_kate.sh BUILD_DIR [MB] [ROUNDS]
set -eu
build=${1:?usage: compare_kate.sh BUILD_DIR [MB] [ROUNDS]}
mb=${2:-10}
rounds=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/tags_paint_bench" --write-page "$dir/page.html" "$mb"
iconv -f CP932 -t UTF-8 "$dir/page.html" > "$dir/page-utf8.html"
ls -l "$dir/page.html" "$dir/page-utf8.html"
for r in $(seq "$rounds"); do
  echo "round $r"
  /usr/bin/time -f "  tavix-cli colour:        %e s wall, %U s user, %S s sys, %M KB" \
    "$build/bin/tavix-cli" colour "$dir/page.html" > "$dir/tavix.out"
  /usr/bin/time -f "  kate-syntax-highlighter: %e s wall, %U s user, %S s sys, %M KB" \
    kate-syntax-highlighter -s HTML -f ansi256Colors "$dir/page-utf8.html" > "$dir/kate.out"
done
wc -l "$dir/tavix.out" | sed 's/^/  runs printed: /'
