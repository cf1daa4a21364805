#!/bin/bash
# Writes a tag-dense real Japanese page in Shift_JIS: the Japanese HTML
# documentation shipped in Debian (debian-reference-ja, developers-reference-ja)
# concatenated until the page reaches SIZE_MB (default 11), converted with
# iconv (characters without a Shift_JIS form are dropped).
#   bench/check/make_real_page.sh OUT [SIZE_MB]
set -euo pipefail
out=${1:?usage: make_real_page.sh OUT [SIZE_MB]}
mb=${2:-11}
packages=(debian-reference-ja developers-reference-ja)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
mapfile -t files < <(ls /usr/share/debian-reference/*.ja.html /usr/share/developers-reference/ja/*.html)
want=$((mb * 1024 * 1024))
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
: > "$out"
while :; do
  for f in "${files[@]}"; do
    iconv -c -f UTF-8 -t CP932 "$f" > "$tmp" || true
    cat "$tmp" >> "$out"
    [ "$(stat -c %s "$out")" -ge "$want" ] && exit 0
  done
done
