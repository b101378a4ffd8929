#!/usr/bin/env bash
# Renders background.svg to the baseline JFIF pictures of the main window:
# background.jpg (554 x 405) and background@2x.jpg (1108 x 810), drawn on
# screens of a higher device pixel ratio; three components each. Run it after
# editing the SVG and commit all three files. Needs librsvg2-bin,
# libjpeg-turbo-progs and imagemagick.
set -euo pipefail
cd "$(dirname "$0")"
png=$(mktemp --suffix=.png)
ppm=$(mktemp --suffix=.ppm)
trap 'rm -f "$png" "$ppm"' EXIT

render() { # WIDTH HEIGHT OUTPUT
    rsvg-convert --width "$1" --height "$2" --background-color white --output "$png" background.svg
    # PNG to a plain RGB portable pixmap, which cjpeg reads: no alpha, three components.
    convert "$png" -alpha off -depth 8 "ppm:$ppm"
    cjpeg -baseline -optimize -quality 90 -sample 2x2 -outfile "$3" "$ppm"
}

render 554 405 background.jpg
render 1108 810 background@2x.jpg
