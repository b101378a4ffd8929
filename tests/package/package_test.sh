#!/usr/bin/env bash
# Builds the Debian package from this build with CPack, as a user would from
# the release build, and checks the package itself: lintian reports neither
# an error nor a warning, it holds exactly the expected files with their
# modes, and its fields and dependencies are right.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "$*"; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
deb=$out/lumvarda_${version}_$(dpkg --print-architecture).deb
test -f "$deb" || { echo "no $deb; cpack made: $(ls "$out")"; exit 1; }

# Running as root (as CI does) only adds a note on stderr.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)

# Every file with its mode and owner; directories follow from them.
icons=share/icons/hicolor
expected=$(sort <<END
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
)
actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort)
if [[ $actual != "$expected" ]]; then
    echo "The package's files differ from the expected ones (< expected, > in the package):"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == lumvarda ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"

# Depends: the "run" packages, which no binary links, and the libraries that
# dpkg-shlibdeps found; every name is a package that exists (all are
# installed wherever the suite runs).
depends=$(field Depends)
echo "Depends: $depends"
read -r -a run <<<"$(sed -n 's/^run://p' "$source/tools/packages.txt")"
for name in "${run[@]}" libc6 libqt6widgets6 libjpeg62-turbo libfontconfig1; do
    grep -Eq "(^|, )$name( |,|$)" <<<"$depends" || fail "Depends lacks $name"
done
for name in $(sed -E 's/ *\([^)]*\)//g; s/[,|]/ /g' <<<"$depends"); do
    dpkg-query -W "$name" >/dev/null 2>&1 || fail "Depends names $name, which is no installed package"
done

# No web address that leads nowhere: none of the reserved example domains in
# the fields or in the files a software centre or a user reads.
placeholders=$( { dpkg-deb --field "$deb"
                  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/org.lumvarda.Lumvarda.metainfo.xml \
                      ./usr/share/doc/lumvarda/copyright ./usr/share/applications/org.lumvarda.Lumvarda.desktop
                } | grep -Eo 'https?://([^/ ]*\.)?example\.(org|com|net)[^ <"]*' || true)
[[ -z $placeholders ]] || fail "placeholder addresses: $placeholders"

# The changelog names the version packaged.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/lumvarda/changelog.gz | gzip -d | head -1 |
    grep -q "^lumvarda ($version) " || fail "the changelog does not start with version $version"
echo "package lumvarda_$version checked"
