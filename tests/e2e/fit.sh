#!/usr/bin/env bash
# `tarnex fit` as a user runs it: every real observation file of the repository with the outcome
# of each of its passes, the exit statuses, the element lines loaded by python-sgp4 (checksums
# right, position at the epoch within tens of km of the fitted two-body orbit), the lines of
# --tle-style tarnex, the table within 80 columns (and --wide's rows) and in a real terminal.
source "$(dirname "$0")/lib.sh" "$1"
DATA=$(realpath "$(dirname "$0")/../observations/data")
SITES="$DATA/stations_used.sites"

# Outcomes of the passes of each real file, in the order of their first lines (passes of two
# points are circles through them; one point is too few).
declare -A OUTCOMES=(
    [iod_0433_20010503.iod]="solved"
    [iod_2701_20040506.iod]="too-few-points solved solved"
    [iod_4171_20200316.iod]="solved solved"
    [iod_8305_20031120.iod]="solved solved"
    [uk_2675_20040503.uk]="solved solved too-few-points solved solved too-few-points"
    [rde_2420_200309.rde]="too-few-points too-few-points solved too-few-points too-few-points"
)
: >"$SCRATCH/all.json"
for file in $(printf '%s\n' "${!OUTCOMES[@]}" | sort); do
    status=0
    "$BINARY" fit --json --sites "$SITES" --tle "$SCRATCH/all.tle" "$DATA/$file" \
        >"$SCRATCH/$file.json" 2>"$SCRATCH/$file.err" || status=$?
    got=$(/usr/bin/python3 -c 'import json, sys
print(" ".join(json.loads(line)["outcome"] for line in open(sys.argv[1])))' "$SCRATCH/$file.json")
    [ "$got" = "${OUTCOMES[$file]}" ] || fail "$file: outcomes '$got', not '${OUTCOMES[$file]}'"
    want_status=1
    [[ "${OUTCOMES[$file]}" =~ ^(solved ?)+$ ]] && want_status=0
    [ "$status" = "$want_status" ] || fail "$file: exit status $status, not $want_status"
    [ ! -s "$SCRATCH/$file.err" ] || fail "$file: messages: $(cat "$SCRATCH/$file.err")"
    cat "$SCRATCH/$file.json" >>"$SCRATCH/all.json" # in the order the lines were appended
done

# Every element line written loads in python-sgp4, and its position at the epoch lies near the
# two-body orbit of the same pass's JSON elements.
/usr/bin/python3 - "$SCRATCH/all.tle" "$SCRATCH/all.json" <<'EOF' || fail "element lines"
import json, math, sys
from sgp4.api import Satrec

def checksum(line):
    return sum(int(c) if c.isdigit() else c == "-" for c in line[:68]) % 10

def two_body_position(elements):
    # Kepler's equation with the program's constants: mu 398600.5 km^3/s^2.
    mu = 398600.5 * 3600.0  # km^3/min^2
    n = elements["mean_motion"] * 2 * math.pi / 1440.0
    a = (mu / n ** 2) ** (1 / 3)
    e = elements["eccentricity"]
    m = math.radians(elements["mean_anomaly"])
    big_e = m
    for _ in range(50):
        big_e -= (big_e - e * math.sin(big_e) - m) / (1 - e * math.cos(big_e))
    x = a * (math.cos(big_e) - e)
    y = a * math.sqrt(1 - e * e) * math.sin(big_e)
    w, i, node = (math.radians(elements[k]) for k in ("arg_perigee", "inclination", "raan"))
    p = (math.cos(node) * math.cos(w) - math.sin(node) * math.sin(w) * math.cos(i),
         math.sin(node) * math.cos(w) + math.cos(node) * math.sin(w) * math.cos(i),
         math.sin(w) * math.sin(i))
    q = (-math.cos(node) * math.sin(w) - math.sin(node) * math.cos(w) * math.cos(i),
         -math.sin(node) * math.sin(w) + math.cos(node) * math.cos(w) * math.cos(i),
         math.cos(w) * math.sin(i))
    return [x * p[k] + y * q[k] for k in range(3)]

lines = open(sys.argv[1]).read().split("\n")
assert lines[-1] == "", "the file ends with a line feed"
groups = [lines[k:k + 3] for k in range(0, len(lines) - 1, 3)]
solved = [json.loads(l) for l in open(sys.argv[2]) if json.loads(l)["outcome"] == "solved"]
assert len(groups) == len(solved) >= 3, (len(groups), len(solved))
for (name, line1, line2), fit in zip(groups, solved):
    assert [line1, line2] == fit["tle"], (line1, line2, fit["tle"])
    for line in (line1, line2):
        assert len(line) == 69, line
        assert int(line[68]) == checksum(line), line
    satellite = Satrec.twoline2rv(line1, line2)
    error, position, _ = satellite.sgp4(satellite.jdsatepoch, satellite.jdsatepochF)
    assert error == 0, (name, error)
    # The lines are the mean elements fitted to the pass: at the epoch SGP4 puts the object on
    # the fitted two-body orbit's track, within the km that the two fits' differences make.
    distance = math.dist(position, two_body_position(fit["elements"]))
    assert distance < 50, (name, distance)
    print(f"{name}: sgp4 at epoch {distance:.1f} km from the two-body orbit")
EOF

# The interactive program's three lines: CR LF, 20, 69 and 69 characters.
"$BINARY" fit --sites "$SITES" --tle "$SCRATCH/tarnex.tle" --tle-style tarnex \
    "$DATA/iod_0433_20010503.iod" >/dev/null
/usr/bin/python3 - "$SCRATCH/tarnex.tle" <<'EOF' || fail "tarnex-style lines"
import sys
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\r\n")
assert lines[-1] == b"" and len(lines) == 4, data
assert [len(l) for l in lines[:3]] == [20, 69, 69], data
assert lines[1].endswith(b"0     1") and lines[2].endswith(b"     1"), data
EOF

# The table: every line within 80 columns on every real file, alone and joined; --wide keeps
# each pass on one line of 157 columns, as the known rows of station 8305's file.
ELSETS=$(realpath "$(dirname "$0")/../data/elsets")
{
    "$BINARY" fit --sites "$ELSETS/sites.txt" "$ELSETS"/*.iod
    "$BINARY" fit --join --sites "$ELSETS/sites.txt" "$ELSETS"/*.iod
    for file in "${!OUTCOMES[@]}"; do
        "$BINARY" fit --sites "$SITES" "$DATA/$file"
        "$BINARY" fit --join --sites "$SITES" "$DATA/$file"
    done
} >"$SCRATCH/table.txt" 2>/dev/null || true
[ "$(grep -c '' "$SCRATCH/table.txt")" -gt 300 ] || fail "the tables of the real files"
awk 'length > 80 { print; bad = 1 } END { exit bad }' "$SCRATCH/table.txt" >&2 ||
    fail "a table line wider than 80 columns"
"$BINARY" fit --wide --sites "$SITES" "$DATA/iod_8305_20031120.iod" >"$SCRATCH/wide.txt"
cat >"$SCRATCH/wide.want" <<'EOF'
object   station  points   arc s  outcome                        epoch (UTC)                 n rev/day         e        i     node  perigee        M    rms "
-------------------------------------------------------------------------------------------------------------------------------------------------------------
23533    8305        5/5   211.9  solved                         2003-11-20T01:13:21.870Z  13.98491957 0.0072168  98.8554 334.8931  26.8346 358.9782      9.1
                                  least-squares                  1-sigma                    0.11124943 0.0049804   0.0146   0.0110   2.4841   2.4568
07816    8305        3/3    58.5  solved                         2003-11-20T01:47:09.030Z  14.10548677 0.0000000  98.6511 165.6151   0.0000 161.5952      7.9
                                  circular                       1-sigma                    0.57005888         -   0.5240   0.1077        -   3.0520
EOF
cmp -s "$SCRATCH/wide.txt" "$SCRATCH/wide.want" || fail "the --wide table"

# Statuses: 2 for a usage error and for a file that cannot be read.
status=0
"$BINARY" fit --no-such-option 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "usage error: status $status"
status=0
"$BINARY" fit --sites "$SITES" "$SCRATCH/missing.iod" 2>"$SCRATCH/missing.err" >/dev/null || status=$?
[ "$status" = 2 ] || fail "missing file: status $status"
grep -q "missing.iod: No such file or directory" "$SCRATCH/missing.err" || fail "missing file message"

# In a terminal: the table on the screen, no progress line for a small file, the shell back.
start_shell 80 25
send_line "'$BINARY' fit --sites '$SITES' '$DATA/iod_8305_20031120.iod'; echo status=\$?"
wait_for "status=0"
screen_text | grep -q "^23533    8305        5/5   211.9  2003-11-20T01:13:21.870Z  solved *$" ||
    fail "the table in the terminal"
screen_text | grep -q "0.0110   2.4841   2.4568  least-squares, good *$" ||
    fail "the uncertainties under the row"
screen_text | grep -q "passes/s" && fail "a progress line for a small file"
echo "fit: ok"
