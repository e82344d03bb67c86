#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS over its committed corpus.
set -euo pipefail
build=$(realpath "${1:-build-fuzz}")
seconds=${FUZZ_SECONDS:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$here/fuzz/corpus/$name"
    work="$build/fuzz/work/$name"
    mkdir -p "$work" "$corpus"
    echo "fuzzing $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "$work" "$corpus" >"$work.log" 2>&1; then
        echo "fuzz target $name failed:"; tail -n 40 "$work.log"; status=1
    fi
done
exit $status
