#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody" when started as root,
# so that file permissions apply to it as they do to the program's users.
# Usage: run_unprivileged.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    exec "$@"
fi
exec setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all -- env HOME=/tmp "$@"
