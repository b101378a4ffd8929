#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default
# 60 seconds, or the number of seconds given), starting from a copy of its
# seed corpus. A finding (a crash, an abort, a sanitizer report) fails the
# script once every target has run; the inputs are written to
# build/fuzz/findings/ and each target's whole output to
# build/fuzz/findings/TARGET.log. Targets may be named after the seconds;
# all of them run otherwise.
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(lookup check jpeg chime decoder lsp lexicon) # each has tests/fuzz/corpus/NAME and the build target NAME_fuzzer
if [[ $# -gt 1 ]]; then
    targets=("${@:2}")
fi
tools/ensure-packages.sh build run lexicon fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzzer}"
findings=build/fuzz/findings
mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$target
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/$target/* "$corpus"/
    echo "== $target: $seconds s"
    log=$findings/$target.log
    status=0
    build/fuzz/tests/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" >"$log" 2>&1 || status=$?
    grep -E '^stat::number_of_executed_units|^==|ERROR|SUMMARY|^artifact_prefix|Test unit written|^[a-z]+ fuzzer: ' "$log" || true
    if [[ $status -ne 0 ]]; then
        echo "== $target: a finding (exit status $status); see $log"
        failed+=("$target")
    fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Findings in: ${failed[*]}" >&2
    exit 1
fi
echo "No findings."
