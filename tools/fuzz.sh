#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default
# 60 seconds, or the number of seconds given), starting from a copy of its
# seed corpus. Findings are written to build/fuzz/findings/.
# Usage: tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tools/ensure-packages.sh build run fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target lookup_fuzzer jpeg_fuzzer
mkdir -p build/fuzz/findings
for target in lookup jpeg; do
    corpus=build/fuzz/corpus/$target
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/$target/* "$corpus"/
    echo "== $target: $seconds s"
    build/fuzz/tests/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        -artifact_prefix=build/fuzz/findings/$target- "$corpus" 2>&1 | grep -E '^stat::number_of_executed_units|^==|ERROR|SUMMARY' || true
done
