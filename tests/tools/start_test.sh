#!/usr/bin/env bash
# tools/start.sh in a copy of the tree whose build, packages and program are
# stand-ins: which sound driver the program is started with, and what is said.
# Usage: start_test.sh SOURCE_DIR
set -euo pipefail
source=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/build/release/tools" "$tree/build/release/bin" "$tree/path"
cp "$source/tools/start.sh" "$tree/tools/"
touch "$tree/build/release/build.ninja"
printf '#!/bin/sh\nexit 0\n' >"$tree/tools/ensure-packages.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/path/cmake"
printf '#!/bin/sh\necho "driver=${SDL_AUDIODRIVER-unset}"\n' >"$tree/build/release/bin/lumvarda"
chmod +x "$tree/tools/ensure-packages.sh" "$tree/path/cmake" "$tree/build/release/bin/lumvarda"

failed=0
# probe's exit status | the user's SDL_AUDIODRIVER (- for unset) | started with | said on standard error
while IFS='|' read -r probe_status user_driver started said; do
    printf '#!/bin/sh\necho "Audio target '"'"'x'"'"' not available"\nexit %s\n' "$probe_status" \
        >"$tree/build/release/tools/sound_output_probe"
    chmod +x "$tree/build/release/tools/sound_output_probe"
    if [[ $user_driver == - ]]; then
        output=$(env -u SDL_AUDIODRIVER PATH="$tree/path:$PATH" "$tree/tools/start.sh" 2>"$tree/stderr")
    else
        output=$(env SDL_AUDIODRIVER="$user_driver" PATH="$tree/path:$PATH" "$tree/tools/start.sh" 2>"$tree/stderr")
    fi
    if [[ $output != "driver=$started" || $(<"$tree/stderr") != "$said" ]]; then
        echo "FAIL: probe $probe_status, SDL_AUDIODRIVER $user_driver: started with '$output', said '$(<"$tree/stderr")'"
        failed=1
    fi
done <<'CASES'
0|-|unset|
1|-|dummy|No sound output can be opened (Audio target 'x' not available): Lumvarda starts silent (SDL_AUDIODRIVER=dummy).
1|pulseaudio|pulseaudio|
1|alsa|alsa|
0|dummy|dummy|
CASES
exit $failed
