#!/bin/bash
# Runs vscode_test.js with VS Code's client library as package-lock.json pins
# it, installed from npm into the build folder once.
# Usage: vscode_test.sh LUMVARDA_LOOKUP INSTALL_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v npm > /dev/null; then
    echo "vscode_test: npm is not installed (it comes with nodejs from nodesource, or Debian's npm)"
    exit 77
fi
mkdir -p "$2"
if ! cmp -s "$here/package-lock.json" "$2/package-lock.json" || [[ ! -d $2/node_modules ]]; then
    cp "$here/package.json" "$here/package-lock.json" "$2/"
    (cd "$2" && timeout 300 npm ci --no-audit --no-fund --ignore-scripts > /dev/null)
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/config NODE_PATH=$2/node_modules timeout 60 node "$here/vscode_test.js" "$1"
