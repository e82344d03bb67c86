#!/usr/bin/env bash
# `tarnex identify` as a user runs it: every real pass of tests/data/elsets against the real
# catalogue, with the observers' numbers and with them masked (from standard input), the
# catalogue's faulty lines reported, the same output on one thread and on two, and the table no
# wider than 80 columns.
source "$(dirname "$0")/lib.sh" "$1"
DATA=$(realpath "$(dirname "$0")/../data/elsets")
identify() { "$BINARY" identify --catalog "$DATA/catalog.tle" --sites "$DATA/sites.txt" "$@"; }

# With their numbers: status 1 (the catalogue has faulty lines, some passes' objects are not in
# it), its 13 faults named by line, one JSON line a pass, none named after another object.
status=0
identify --json "$DATA"/*.iod >"$SCRATCH/named.json" 2>"$SCRATCH/named.err" || status=$?
[ "$status" = 1 ] || fail "named: status $status"
[ "$(grep -c "^$DATA/catalog.tle:[0-9]*: " "$SCRATCH/named.err")" = 13 ] ||
    fail "named: messages $(cat "$SCRATCH/named.err")"
/usr/bin/python3 - "$SCRATCH/named.json" <<'PYTHON' || fail "named passes"
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
assert len(rows) == 148, len(rows)
keys = ["object", "designator", "station", "epoch", "points", "identified", "candidates", "message"]
assert all(list(r) == keys for r in rows), rows[0]
named = [r for r in rows if r["identified"] is not None]
assert len(named) >= 127, len(named)
assert all(r["identified"] == r["object"] for r in named), [r for r in named if r["identified"] != r["object"]]
assert all(len(r["candidates"]) <= 3 for r in rows)
PYTHON

# Masked, from standard input: identified as their objects all the same.
grep -hv '^#' "$DATA"/*.iod | sed 's/^...../99999/' >"$SCRATCH/masked.iod"
identify --json - <"$SCRATCH/masked.iod" >"$SCRATCH/masked.json" 2>/dev/null || true
/usr/bin/python3 - "$SCRATCH/masked.json" "$SCRATCH/named.json" <<'PYTHON' || fail "masked passes"
import json, sys
masked = [json.loads(line) for line in open(sys.argv[1])]
named = [json.loads(line) for line in open(sys.argv[2])]
truth = {(r["designator"], r["station"], r["epoch"]): r["object"] for r in named}
right = sum(1 for r in masked if r["identified"] == truth[(r["designator"], r["station"], r["epoch"])])
wrong = sum(1 for r in masked if r["identified"] not in (None, truth[(r["designator"], r["station"], r["epoch"])]))
assert len(masked) == 148 and right >= 127 and wrong <= 1, (len(masked), right, wrong)
PYTHON

# Two threads give the same table as one, no line of it wider than 80 columns.
identify --threads 1 "$DATA"/*.iod >"$SCRATCH/one.txt" 2>/dev/null || true
identify --threads 2 "$DATA"/*.iod >"$SCRATCH/two.txt" 2>/dev/null || true
cmp -s "$SCRATCH/one.txt" "$SCRATCH/two.txt" || fail "threads: the tables differ"
[ "$(awk '{ if (length($0) > 80) n++ } END { print n + 0 }' "$SCRATCH/one.txt")" = 0 ] ||
    fail "table: a line wider than 80 columns"
grep -q '^05204  0433         3 2009-09-22T17:37:39.000Z 05204 ' "$SCRATCH/one.txt" ||
    fail "table: the pass of 05204"

# A missing catalogue is a file error.
status=0
"$BINARY" identify --catalog "$SCRATCH/none.tle" "$DATA/05204.iod" 2>"$SCRATCH/none.err" || status=$?
[ "$status" = 2 ] || fail "missing catalogue: status $status"
grep -q "none.tle: No such file or directory" "$SCRATCH/none.err" || fail "missing catalogue: message"
