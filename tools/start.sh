#!/usr/bin/env bash
# Builds Lumvarda (installing the Debian packages it lacks) and starts it.
# The release build has no tests or benchmarks, so only what building and
# running the program takes is installed. Where no sound output can be
# opened (a virtual machine, a remote session), every query would end in the
# "No sound output" report: the program is then started with SDL's silent
# output, so that it answers without its chime. A driver the user chose
# (SDL_AUDIODRIVER) is kept as it is, and nothing is probed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh build run lexicon
[[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
cmake --build --preset release --target lumvarda sound_output_probe
if [[ -z ${SDL_AUDIODRIVER:-} ]] && ! reason=$(build/release/tools/sound_output_probe 2>/dev/null); then
    echo "No sound output can be opened (${reason//$'\n'/ }): Lumvarda starts silent (SDL_AUDIODRIVER=dummy)." >&2
    export SDL_AUDIODRIVER=dummy
fi
exec build/release/bin/lumvarda "$@"
