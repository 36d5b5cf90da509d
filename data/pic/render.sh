#!/bin/sh
# Draws the SVG sources (draw.py) and renders the program folder's pictures
# under pic/ from them (needs python3 and rsvg-convert from librsvg2-bin):
# equipment pictures become 24-bit Windows BMPs on white, the product drawings
# one-page PDFs.
set -e
cd "$(dirname "$0")"
python3 draw.py
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
for svg in svg/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert -b '#ffffff' "$svg" -o "$tmp"
  python3 ../res/png2bmp.py "$tmp" "$name.bmp"
done
for svg in svg/drawings/*.svg; do
  rsvg-convert -f pdf "$svg" -o "$(basename "$svg" .svg).pdf"
done
