#!/usr/bin/env bash
# Start-up benchmark: lumvarda against the least Qt window, in Xvfb with
# openbox, over RUNS alternating runs (default 40).
# Usage: bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
bin=build/default
cmake --build --preset default --target lumvarda minimal_window minimal_text_window startup_bench >/dev/null

read_end=$(mktemp -u)
mkfifo "$read_end"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$read_end" 2>/dev/null &
xvfb=$!
display=:$(head -n 1 "$read_end")
rm -f "$read_end"
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
until DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done

export XDG_RUNTIME_DIR=$(mktemp -d)
cd "$bin/bin"   # the chime is beside the program, as after tools/start.sh
export DISPLAY=$display SDL_AUDIODRIVER=dummy
../bench/startup_bench "$runs" ./lumvarda ../bench/minimal_window
# For comparison: the least window that shows a line of text, and so loads the font database.
../bench/startup_bench "$runs" ./lumvarda ../bench/minimal_text_window
