#!/usr/bin/env bash
# Draws the development icon server's pictures (icons/*.png, 256x256) from their art (art/*.svg).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for svg in "$here"/art/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert -w 256 -h 256 "$svg" -o "$here/icons/$name.png"
done
