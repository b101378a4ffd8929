#!/usr/bin/env bash
# Runs one of the end-to-end tests of this folder in a session of its own:
# a private runtime folder and session bus, for ibus-daemon and the clients.
# Usage: run_ibus_e2e.sh SCRIPT BUILD_DIR [ARGUMENT...] [TEST...]
set -euo pipefail
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
script=$1
shift
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/$script" "$@"
