#!/usr/bin/env bash
# Builds Lumvarda (installing the Debian packages it lacks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh build run
[[ -f build/default/build.ninja ]] || cmake --preset default >/dev/null
cmake --build --preset default --target lumvarda
exec build/default/bin/lumvarda "$@"
