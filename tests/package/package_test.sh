#!/usr/bin/env bash
# Builds the Debian packages from this build with CPack, as a user would from
# the release build, and checks each: lintian reports neither an error nor a
# warning, it holds exactly the expected files with their modes, and its
# fields and dependencies are right. The window's package is lumvarda, the
# terminal program's lumvarda-lookup, which needs nothing of the window's,
# the input method engine's lumvarda-ibus, which IBus lists, and the
# lexicon's lumvarda-lexicon, which names the packages it was made from.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION lexicon|no-lexicon
set -euo pipefail
build=$1
source=$2
version=$3
lexicon=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "$*"; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
arch=$(dpkg --print-architecture)
made=$(cd "$out" && ls -- *.deb | sort | tr '\n' ' ')
expected_debs="lumvarda-ibus_${version}_$arch.deb lumvarda-lookup_${version}_$arch.deb lumvarda_${version}_$arch.deb "
[[ $lexicon == no-lexicon ]] || expected_debs="lumvarda-ibus_${version}_$arch.deb lumvarda-lexicon_${version}_all.deb ${expected_debs#* }"
[[ $made == "$expected_debs" ]] || fail "cpack made: $made"

# check_package NAME EXPECTED_FILES: lintian, the files, name, version and changelog.
check_package() {
    local name=$1 expected=$2
    deb=$(echo "$out/${name}_${version}"_*.deb)
    # Running as root (as CI does) only adds a note on stderr.
    lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)
    # Every file with its mode and owner; directories follow from them.
    local actual
    actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort)
    if [[ $actual != "$(sort <<<"$expected")" ]]; then
        echo "$name: the package's files differ from the expected ones (< expected, > in the package):"
        diff <(sort <<<"$expected") <(echo "$actual") || true
        exit 1
    fi
    [[ $(field Package) == "$name" ]] || fail "Package: $(field Package)"
    [[ $(field Version) == "$version" ]] || fail "$name: Version: $(field Version), not $version"
    # The changelog names the version packaged.
    dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$name/changelog.gz" | gzip -d | head -1 |
        grep -q "^lumvarda ($version) " || fail "$name: the changelog does not start with version $version"
    # No web address that leads nowhere: none of the reserved example domains
    # in the fields or in the text files a software centre or a user reads.
    local files=$out/$name-files placeholders
    dpkg-deb -x "$deb" "$files"
    placeholders=$( { field; grep -rhI . "$files/usr/share"; } |
        grep -Eo 'https?://([^/ ]*\.)?example\.(org|com|net)[^ <"]*' || true)
    [[ -z $placeholders ]] || fail "$name: placeholder addresses: $placeholders"
    # The manual page and the software centres' release name the version packaged.
    [[ $name == lumvarda-lexicon ]] ||
        gzip -dc "$files/usr/share/man/man1/$name.1.gz" | head -2 | grep -q "^\.TH .* \"Lumvarda $version\" " ||
        fail "$name: the manual page does not name version $version"
    local metainfo=$files/usr/share/metainfo/org.lumvarda.Lumvarda.metainfo.xml
    [[ ! -e $metainfo ]] || grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "$name: the metainfo's release is not version $version"
    # Every name in Depends is a package that exists (all are installed
    # wherever the suite runs).
    for dependency in $(sed -E 's/ *\([^)]*\)//g; s/[,|]/ /g' <<<"$(field Depends)"); do
        dpkg-query -W "$dependency" >/dev/null 2>&1 || fail "$name: Depends names $dependency, which is no installed package"
    done
    echo "$name Depends: $(field Depends)"
}
field() { dpkg-deb --field "$deb" "$@"; }

icons=share/icons/hicolor
check_package lumvarda "$(cat <<END
-rwxr-xr-x root/root ./usr/bin/lumvarda
-rw-r--r-- root/root ./usr/share/applications/org.lumvarda.Lumvarda.desktop
-rw-r--r-- root/root ./usr/share/doc/lumvarda/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/lumvarda/copyright
$(for size in 16 22 24 32 48 64 128 256; do
    echo "-rw-r--r-- root/root ./usr/$icons/${size}x${size}/apps/org.lumvarda.Lumvarda.png"
done)
-rw-r--r-- root/root ./usr/$icons/scalable/apps/org.lumvarda.Lumvarda.svg
-rw-r--r-- root/root ./usr/share/lumvarda/notify.wav
-rw-r--r-- root/root ./usr/share/man/man1/lumvarda.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/org.lumvarda.Lumvarda.metainfo.xml
END
)"
# Depends: the "run" packages, which no binary links, and the libraries that
# dpkg-shlibdeps found. The terminal program is recommended.
depends=$(field Depends)
read -r -a run <<<"$(sed -n 's/^run://p' "$source/tools/packages.txt")"
for name in "${run[@]}" libc6 libqt6widgets6 libjpeg62-turbo libfontconfig1 libgsm1; do
    grep -Eq "(^|, )$name( |,|$)" <<<"$depends" || fail "Depends lacks $name"
done
[[ $(field Recommends) == lumvarda-lookup ]] || fail "lumvarda: Recommends: $(field Recommends)"

check_package lumvarda-lookup "$(cat <<END
-rwxr-xr-x root/root ./usr/bin/lumvarda-lookup
-rw-r--r-- root/root ./usr/share/doc/lumvarda-lookup/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/lumvarda-lookup/copyright
-rw-r--r-- root/root ./usr/share/man/man1/lumvarda-lookup.1.gz
END
)"
# The C and C++ runtime and the CommonMark library alone: nothing of the window's.
for dependency in $(sed -E 's/ *\([^)]*\)//g; s/,/ /g' <<<"$(field Depends)"); do
    [[ $dependency =~ ^(libc6|libstdc\+\+6|libgcc-s1|libcmark0\.[0-9.]+)$ ]] || fail "lumvarda-lookup depends on $dependency"
done

check_package lumvarda-ibus "$(cat <<END
-rwxr-xr-x root/root ./usr/libexec/lumvarda-ibus
-rw-r--r-- root/root ./usr/share/doc/lumvarda-ibus/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/lumvarda-ibus/copyright
-rw-r--r-- root/root ./usr/share/ibus/component/lumvarda.xml
-rw-r--r-- root/root ./usr/share/man/man1/lumvarda-ibus.1.gz
END
)"
grep -Eq "(^|, )ibus(,|$)" <<<"$(field Depends)" || fail "lumvarda-ibus: Depends lacks ibus: $(field Depends)"
grep -q '<exec>/usr/libexec/lumvarda-ibus --ibus</exec>' "$out/lumvarda-ibus-files/usr/share/ibus/component/lumvarda.xml" ||
    fail "lumvarda-ibus: the component file does not name /usr/libexec/lumvarda-ibus"
# IBus lists the engine from the packaged component file, in a session of its own.
mkdir "$out/home" "$out/runtime"
engines=$(HOME=$out/home XDG_RUNTIME_DIR=$out/runtime GSETTINGS_BACKEND=memory DISPLAY= \
    IBUS_COMPONENT_PATH=$out/lumvarda-ibus-files/usr/share/ibus/component IBUS_ADDRESS=unix:path=$out/runtime/ibus \
    dbus-run-session -- bash -c '
        ibus-daemon --address="$IBUS_ADDRESS" --panel=disable --emoji-extension=disable --config=disable --cache=none &
        daemon=$!
        for _ in $(seq 200); do ibus list-engine 2>/dev/null && break; sleep 0.1; done
        kill $daemon' 2>/dev/null)
grep -q '^  lumvarda - ' <<<"$engines" || fail "ibus list-engine does not list lumvarda: $engines"
if [[ $lexicon == lexicon ]]; then
    check_package lumvarda-lexicon "$(cat <<END
-rw-r--r-- root/root ./usr/share/doc/lumvarda-lexicon/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/lumvarda-lexicon/copyright
-rw-r--r-- root/root ./usr/share/doc/lumvarda-lexicon/dropped.tsv.gz
-rw-r--r-- root/root ./usr/share/doc/lumvarda-lexicon/evidence.tsv.gz
-rw-r--r-- root/root ./usr/share/lumvarda/lexicon
END
)"
    [[ $(field Architecture) == all && -z $(field Depends) ]] ||
        fail "lumvarda-lexicon: Architecture: $(field Architecture), Depends: $(field Depends)"
    [[ $(head -1 "$out/lumvarda-lexicon-files/usr/share/lumvarda/lexicon") == "# lumvarda-lexicon 1" ]] ||
        fail "lumvarda-lexicon: the lexicon does not start with its signature"
    # The copyright file names each source and its licence, and the licence of the whole.
    copyright=$out/lumvarda-lexicon-files/usr/share/doc/lumvarda-lexicon/copyright
    for source in "hunspell-uz (Uzbek word list, Mashrab Kuvatov): GPL-2+" \
        "tesseract-ocr-uzb-cyrl (tessdata_fast, Google Inc.): Apache-2.0" \
        "unicode-cldr-core (CLDR, Unicode, Inc.): Unicode-DFS-2016" "License: GPL-3+"; do
        grep -qF "$source" "$copyright" || fail "lumvarda-lexicon: the copyright file does not say \"$source\""
    done
    # Both tools that check words recommend it.
    for name in lumvarda-lookup lumvarda-ibus; do
        [[ $(dpkg-deb --field "$out/${name}_${version}_$arch.deb" Recommends) == lumvarda-lexicon ]] ||
            fail "$name does not recommend lumvarda-lexicon"
    done
fi
echo "packages lumvarda_$version, lumvarda-lookup_$version, lumvarda-ibus_$version (and lumvarda-lexicon_$version: $lexicon) checked"
