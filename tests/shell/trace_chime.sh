#!/usr/bin/env bash
# Runs queries under strace in a working directory of their own, which holds
# the chime and a MIDI configuration that a MIDI decoder would read,
# and fails when anything there but notify.wav was opened or looked at.
# Usage: trace_chime.sh CHIME_TESTS
set -euo pipefail
tests=$(realpath "$1")
work=$(mktemp -d)
full_log=$(mktemp)
trap 'rm -rf "$work" "$full_log"' EXIT
cd "$work"
printf 'dir %s\nsource other.cfg\n' "$work" >timidity.cfg

# LeakSanitizer cannot work under ptrace; the untraced runs check for leaks.
strace -f -qq -e trace=%file -o "$full_log" \
    env LUMVARDA_TRACED_WORKING_DIRECTORY=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$tests" queriesReadOnlyTheChimeFromTheWorkingDirectory
# What happened between the test's two marks: the queries.
log=$(sed -n '/"queries-begin"/,/"queries-end"/p' "$full_log")
grep -q 'O_RDONLY.*notify.wav\|notify.wav.*O_RDONLY' <<<"$log" \
    || { echo "the trace shows no open of notify.wav between the marks: strace saw nothing"; exit 1; }
# Names relative to the working directory, or absolute ones inside it.
others=$(grep -oE '(AT_FDCWD, |\()"[^"]*"' <<<"$log" | sed -E 's/^(AT_FDCWD, |\()"//; s/"$//' \
    | grep -vE '^/' | grep -vxE '(\./)?notify\.wav|queries-(begin|end)' | sort -u || true)
inside=$(grep -oE "\"$work/[^\"]*\"" <<<"$log" | grep -v '/notify.wav"$' | sort -u || true)
if [[ -n $others || -n $inside ]]; then
    echo "files of the working directory other than notify.wav were used:"
    printf '%s\n' $others $inside
    exit 1
fi
echo "only notify.wav was read from the working directory"
