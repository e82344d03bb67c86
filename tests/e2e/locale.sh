#!/usr/bin/env bash
# A whole case under a numeric locale whose decimal point is U+066B, two bytes in UTF-8
# (ps_AF.UTF-8, built here with localedef): the results screen and the saved lines must be
# the case's own, digit for digit. Without localedef the test is skipped (status 77).
set -euo pipefail
command -v localedef >/dev/null 2>&1 || { echo "SKIP: localedef not found"; exit 77; }
locales=$(mktemp -d /tmp/tarnex-locale-XXXXXX)
trap 'rm -rf "$locales"' EXIT
localedef -c -i ps_AF -f UTF-8 "$locales/ps_AF.utf8" >/dev/null 2>&1 || true
[ -d "$locales/ps_AF.utf8" ] || { echo "FAIL: localedef could not build ps_AF.UTF-8" >&2; exit 1; }
unset LC_ALL
in_locale=(env "LOCPATH=$locales" LC_NUMERIC=ps_AF.UTF-8)
# The locale must be in force, or the run below proves nothing.
"${in_locale[@]}" /usr/bin/printf '%.1f' 1.5 | od -An -tx1 | grep -q 'd9 ab' ||
    { echo "FAIL: the built locale is not in force" >&2; exit 1; }
"${in_locale[@]}" bash "$(dirname "$0")/whole_case.sh" "$1"
