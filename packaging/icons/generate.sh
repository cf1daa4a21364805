#!/usr/bin/env bash
# Renders tavix.svg to the PNG sizes of the hicolor theme (checked in, so
# the build needs no SVG renderer). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for s in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$s" -h "$s" tavix.svg -o "tavix-$s.png"
done
