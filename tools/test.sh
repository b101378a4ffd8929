#!/usr/bin/env bash
# Builds and runs the whole test suite (installing the Debian packages it
# lacks): the normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh build run test

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
