#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from lorrimax.svg into this
# folder as lorrimax-SIZE.png.  Run it after changing the drawing and commit
# the PNG files with it: the build only installs them.  Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "lorrimax-$size.png" lorrimax.svg
done
