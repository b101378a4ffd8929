#!/usr/bin/env bash
# Installs whatever of the named package groups (see packages.txt) is missing.
# Usage: ensure-packages.sh GROUP...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

wanted=()
for group in "$@"; do
    line=$(grep -E "^${group}:" "$here/packages.txt") || { echo "unknown package group: $group" >&2; exit 2; }
    read -r -a names <<<"${line#*:}"
    wanted+=("${names[@]}")
done

missing=()
for name in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true)
    [[ $status == ii* ]] || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}")
if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq && "${install[@]}" && exit 0
elif command -v sudo >/dev/null; then
    sudo apt-get update -qq && sudo "${install[@]}" && exit 0
fi
echo "These Debian packages are needed but could not be installed: ${missing[*]}" >&2
echo "Install them as root with:  apt-get install ${missing[*]}" >&2
exit 1
