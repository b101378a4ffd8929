#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the files a desktop
# expects there, and runs the end-to-end test against that installed copy,
# started from an unrelated folder: its query must find the installed chime.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
app=org.lumvarda.Lumvarda

desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
test -f "$prefix/share/lumvarda/notify.wav"
test -f "$prefix/share/icons/hicolor/scalable/apps/$app.svg"
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || { echo "wrong size: $icon"; exit 1; }
done
bash "$source/tests/install/check_hardening.sh" "$prefix/bin/lumvarda"

bash "$source/tests/e2e/run_e2e.sh" "$prefix/bin/lumvarda" \
    "$build/artifacts/installed" EndToEnd.test_a_query_the_help_window_and_exit
