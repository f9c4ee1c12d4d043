#!/usr/bin/env bash
# Renders quelmar.svg into the PNG sizes that the desktop and the windows use.
# The PNGs are committed, so building needs no SVG renderer; run this again
# after changing the drawing. Uses rsvg-convert (librsvg2-bin), or ImageMagick's
# convert when that is missing.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  out="quelmar-$size.png"
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert -w "$size" -h "$size" quelmar.svg -o "$out"
  else
    convert -background none -density 384 quelmar.svg -resize "${size}x${size}" -strip "$out"
  fi
  echo "$out"
done
