#!/usr/bin/env bash
# Builds Lumvarda (installing the Debian packages it lacks) and starts it.
# The release build has no tests or benchmarks, so only what building and
# running the program takes is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh build run
[[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
cmake --build --preset release --target lumvarda
exec build/release/bin/lumvarda "$@"
