#!/usr/bin/env bash
# A test program given a case folder that is missing, or that holds no case, ends at once with
# one line naming the folder and status 1, instead of passing with nothing checked.
# Usage: missing_cases.sh TEST_PROGRAM GTEST_FILTER
set -uo pipefail
program=$1 filter=$2
empty=$(mktemp -d /tmp/tarnex-no-cases-XXXXXX)
trap 'rm -rf "$empty"' EXIT
status=0
for folder in "$empty/missing" "$empty"; do
    output=$(TARNEX_CASES=$folder "$program" --gtest_filter="$filter" 2>&1 >/dev/null)
    code=$?
    if [ "$code" != 1 ] || [ "$(printf '%s\n' "$output" | wc -l)" != 1 ] ||
        [[ "$output" != "tarnex cases: "*"$folder"* ]]; then
        echo "FAIL: TARNEX_CASES=$folder gave status $code and: $output" >&2
        status=1
    fi
done
exit $status
