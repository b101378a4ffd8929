#!/usr/bin/env bash
# Runs e2e_test.py in a session of its own: a private runtime folder and
# session bus, so that the accessibility bus it starts is its own too, even
# when other such tests run at the same time.
# Usage: run_e2e.sh PROGRAM ARTIFACTS [TEST...]
# E2E_SCRIPT names another test script of this folder (default e2e_test.py).
set -euo pipefail
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/${E2E_SCRIPT:-e2e_test.py}" "$@"
