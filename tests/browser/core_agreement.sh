#!/usr/bin/env bash
# The word core built natively and to WebAssembly must find the same: every
# wrong word of a text and every edit that typing it asks for. Runs the
# shipped corpus-like lines, and the corpora of tools/corpus/make-corpus.py
# where they have been made (LUMVARDA_CORPUS_DIR, by default /tmp/lumvarda-corpus).
#   core_agreement.sh NATIVE_PROBE EXTENSION_FOLDER
set -euo pipefail
probe=$1 extension=$2
here=$(dirname "$0")
corpus=${LUMVARDA_CORPUS_DIR:-/tmp/lumvarda-corpus}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
texts=("$here/data/corpus-lines.txt")
for name in latin.txt cyrillic.txt; do
    [[ -f $corpus/$name ]] && texts+=("$corpus/$name")
done
status=0
for text in "${texts[@]}"; do
    "$probe" "$text" >"$out/native"
    node "$here/core_probe.js" "$extension" "$text" >"$out/wasm"
    if ! diff -u "$out/native" "$out/wasm" >"$out/diff"; then
        echo "FAILED: $text: the two cores differ:"
        head -40 "$out/diff"
        status=1
    fi
    # The shipped lines hold wrong words: finding none is a fault of both.
    if [[ $text == "${texts[0]}" ]] && (($(grep -c '^check' "$out/native" || true) < 10)); then
        echo "FAILED: $text: hardly any wrong word found"
        status=1
    fi
    printf '%s: %s wrong words, %s edits while typing, the same in both\n' "$text" \
        "$(grep -c '^check' "$out/native" || true)" "$(grep -c '^type ' "$out/native" || true)"
done
exit $status
