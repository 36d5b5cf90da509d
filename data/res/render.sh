#!/bin/sh
# Renders the program folder's pictures under res/ from their SVG sources
# (needs rsvg-convert from librsvg2-bin and python3). Icons stay 16 x 16 PNG
# with transparency; OptionImage becomes a 24-bit Windows BMP of 60 x 40 whose
# magenta is the transparent colour.
set -e
cd "$(dirname "$0")"
for name in DEFAULT1 DEFAULT2; do
  rsvg-convert "$name.svg" -o "$name.png"
done
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
rsvg-convert -b '#ff00ff' OptionImage.svg -o "$tmp"
python3 png2bmp.py "$tmp" OptionImage.bmp
