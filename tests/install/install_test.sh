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

# The terminal program: hardened too, linked to the C and C++ runtime and the
# CommonMark library (its language server reads Markdown) alone, with its
# manual page, and answering from the installed copy.
lookup=$prefix/bin/lumvarda-lookup
test -f "$prefix/share/man/man1/lumvarda-lookup.1.gz"
bash "$source/tests/install/check_hardening.sh" "$lookup"
others=$(ldd "$lookup" | awk '{ print $1 }' |
    grep -Ev '^(linux-vdso\.so\.1|libstdc\+\+\.so\.6|libm\.so\.6|libgcc_s\.so\.1|libc\.so\.6|libcmark\.so\.[0-9.]+|/lib64/ld-linux-x86-64\.so\.2)$' || true)
[[ -z $others ]] || { echo "lumvarda-lookup links more than the C and C++ runtime and cmark: $others"; exit 1; }
[[ $(cd / && "$lookup" "Xo'l") == "Ho'l" ]] || { echo "the installed lumvarda-lookup answers wrongly"; exit 1; }

bash "$source/tests/e2e/run_e2e.sh" "$prefix/bin/lumvarda" \
    "$build/artifacts/installed" EndToEnd.test_a_query_the_help_window_and_exit
