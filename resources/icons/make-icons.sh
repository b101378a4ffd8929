#!/usr/bin/env bash
# Renders lumvarda.svg to the PNG sizes of the hicolor icon theme. Run it after
# editing the SVG and commit the results. Needs librsvg2-bin.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "lumvarda-$size.png" lumvarda.svg
done
