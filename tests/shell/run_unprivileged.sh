#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody" when started as root,
# so that file permissions apply to it as they do to the program's users. The
# program and the chime run from a copy in a folder of their own, since the
# build folder may lie where that user cannot go.
# Usage: run_unprivileged.sh CHIME PROGRAM [ARGUMENT...]
set -euo pipefail
chime=$1
shift
if [[ $(id -u) -ne 0 ]]; then
    exec env LUMVARDA_CHIME_FILE="$chime" "$@"
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
chmod 755 "$copy"
cp "$1" "$copy/program"
cp "$chime" "$copy/notify.wav"
shift
cd "$copy"
setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all -- \
    env HOME=/tmp LUMVARDA_CHIME_FILE="$copy/notify.wav" "$copy/program" "$@"
