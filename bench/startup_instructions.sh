#!/usr/bin/env bash
# Start-up in instructions: one start of PROGRAM (default: the built lumvarda)
# under callgrind, in Xvfb with openbox, stopped 4 s after its window is
# mapped. Prints the main thread's total and the parts of start-up that the
# performance notes discuss; the whole profile stays in OUTPUT (default:
# build/default/startup-profile) for callgrind_annotate.
# Usage: bench/startup_instructions.sh [PROGRAM [OUTPUT]]
set -euo pipefail
if ! command -v valgrind >/dev/null; then
    echo "startup_instructions.sh needs valgrind: apt-get install valgrind" >&2
    exit 2
fi
cd "$(dirname "$0")/.."
cmake --build --preset default --target lumvarda >/dev/null
program=$(realpath "${1:-build/default/bin/lumvarda}")
output=${2:-build/default/startup-profile}
rm -rf "$output"
mkdir -p "$output"
output=$(realpath "$output")

source bench/x-session.sh
start_x_session

cd build/default/bin   # the chime is beside the program, as after tools/start.sh
DISPLAY=$display SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null \
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$output/callgrind.out.%p" "$program" \
    2>"$output/valgrind.log" &
profiled=$!
DISPLAY=$display xdotool search --sync --name '^Lumvarda$' >/dev/null
sleep 4
kill -TERM $profiled
wait $profiled || true

for profile in "$output"/callgrind.out.*-0[12]; do
    echo "${profile##*/}:"
    callgrind_annotate --inclusive=yes --auto=no "$profile" 2>/dev/null |
        grep -E 'PROGRAM TOTALS|Forms::Forms|QFontDatabasePrivate::findFont|fallbacksForFamily|FcFontMatch |populateFontDatabase|paintAndFlush|ApplyDesktopSettings|QImageReader::read\(\)|:FcInit ' |
        sed -E 's/ \[[^]]*\]$//; s/^/  /'
done
