#!/usr/bin/env bash
# Runs one of the end-to-end tests of this folder in a session of its own:
# a private runtime folder and session bus, for ibus-daemon and the clients.
# Usage: run_ibus_e2e.sh SCRIPT BUILD_DIR [ARGUMENT...] [TEST...]
set -euo pipefail
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
# The browsers start the document portal, which mounts its file system there.
trap 'fusermount3 -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR" || true' EXIT
script=$1
shift
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/$script" "$@"
