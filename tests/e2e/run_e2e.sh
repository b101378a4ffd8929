#!/usr/bin/env bash
# Runs e2e_test.py in a session of its own: a private runtime folder and
# session bus, so that the accessibility bus it starts is its own too, even
# when other such tests run at the same time.
# Usage: run_e2e.sh PROGRAM ARTIFACTS [TEST...]
set -euo pipefail
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/e2e_test.py" "$@"
