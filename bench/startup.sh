#!/usr/bin/env bash
# Start-up benchmark: lumvarda against the least Qt window, in Xvfb with
# openbox, inside a session bus with the accessibility bus as a desktop has,
# over RUNS alternating runs (default 40). PROGRAM (default: the built
# lumvarda) lets another build be measured; OTHER, a second build, is then
# run in alternation with it instead of the least windows, for a change
# measured side by side.
# Usage: bench/startup.sh [RUNS [PROGRAM [OTHER]]]
set -euo pipefail
if [[ -z ${LUMVARDA_BENCH_SESSION:-} ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    LUMVARDA_BENCH_SESSION=1 dbus-run-session -- "$0" "$@"
    exit
fi
cd "$(dirname "$0")/.."
runs=${1:-40}
program=$(realpath "${2:-build/default/bin/lumvarda}")
other=${3:+$(realpath "$3")}
bin=build/default
cmake --build --preset default --target lumvarda minimal_window minimal_text_window startup_bench >/dev/null

/usr/libexec/at-spi-bus-launcher --launch-immediately &
a11y=$!
source bench/x-session.sh
start_x_session $a11y
until dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    sleep 0.1
done

cd "$bin/bin"   # the chime is beside the program, as after tools/start.sh
export DISPLAY=$display SDL_AUDIODRIVER=dummy
if [[ -n ${3:-} ]]; then
    ../bench/startup_bench "$runs" "$program" "$other"
    exit
fi
../bench/startup_bench "$runs" "$program" ../bench/minimal_window
# For comparison: the least window that shows a line of text, and so loads the font database.
../bench/startup_bench "$runs" "$program" ../bench/minimal_text_window
