#!/usr/bin/env bash
# Builds and runs the whole test suite (installing the Debian packages it
# lacks): first the normal build, then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the text check's and
# the language server's fuzzers for 30 seconds each (clang).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh build run lexicon test package fuzz

echo "== normal build"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

echo "== sanitizer build"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

echo "== fuzzers"
tools/fuzz.sh 30 check lsp
