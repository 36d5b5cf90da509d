#!/bin/sh
# Renders the pictures of the resource library from their SVG sources (needs
# rsvg-convert from librsvg2-bin). Icons are 32 x 32; bitmaps keep their size.
set -e
cd "$(dirname "$0")"
for svg in *.svg; do
  rsvg-convert "$svg" -o "${svg%.svg}.png"
done
