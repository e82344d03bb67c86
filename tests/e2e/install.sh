#!/usr/bin/env bash
# The install puts the program, stripped as `make install` strips it, and its man page under
# PREFIX inside DESTDIR, and the man page names the options that --help prints.
set -euo pipefail
build=$(realpath "$1")
root=$(mktemp -d /tmp/tarnex-install-XXXXXX)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /opt/tarnex --strip >/dev/null
test -x "$root/opt/tarnex/bin/tarnex" || { echo "FAIL: no program installed"; exit 1; }
if readelf -S "$root/opt/tarnex/bin/tarnex" | grep -Eq '\.(symtab|debug_info)'; then
    echo "FAIL: the installed program is not stripped"
    exit 1
fi
page="$root/opt/tarnex/share/man/man1/tarnex.1"
test -s "$page" || { echo "FAIL: no man page installed"; exit 1; }
for option in --help --version; do
    "$root/opt/tarnex/bin/tarnex" --help | grep -q -- "$option" || { echo "FAIL: --help lacks $option"; exit 1; }
    grep -q -- "${option//-/\\\\-}" "$page" || { echo "FAIL: the man page lacks $option"; exit 1; }
done
version=$("$root/opt/tarnex/bin/tarnex" --version | awk '{print $2}')
grep -q "tarnex $version" "$page" || { echo "FAIL: the man page is not of version $version"; exit 1; }
echo PASS
