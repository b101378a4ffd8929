#!/usr/bin/env bash
# Renders background.svg to background.jpg, the baseline JFIF picture of the
# main window (554 x 405, three components). Run it after editing the SVG and
# commit both files. Needs librsvg2-bin and libjpeg-turbo-progs.
set -euo pipefail
cd "$(dirname "$0")"
png=$(mktemp --suffix=.png)
ppm=$(mktemp --suffix=.ppm)
trap 'rm -f "$png" "$ppm"' EXIT
rsvg-convert --width 554 --height 405 --background-color white --output "$png" background.svg
# PNG to a plain RGB portable pixmap, which cjpeg reads: no alpha, three components.
convert "$png" -alpha off -depth 8 "ppm:$ppm"
cjpeg -baseline -optimize -quality 90 -sample 2x2 -outfile background.jpg "$ppm"
