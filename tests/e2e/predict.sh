#!/usr/bin/env bash
# `tarnex predict` as a user runs it: look angles as a table and JSON lines checked against
# python-sgp4, passes of a low and a geostationary orbit, a site file in place of the list, the
# order of the sets on two threads, and the messages and statuses of bad input.
source "$(dirname "$0")/lib.sh" "$1"
DATA=$(realpath "$(dirname "$0")/../predict/data")
SETS="$DATA/sets.tle"
SITES="$DATA/sites.txt"
predict() { "$BINARY" predict --tle "$SETS" --sites "$SITES" "$@"; }

# The table: a heading, one row a set and time, in the file's order, no wider than 80 columns.
predict --station 4353 --from 2010-03-13T18:20:00Z --to 2010-03-13T18:28:00Z --step 120 \
    >"$SCRATCH/table.txt" 2>"$SCRATCH/table.err" || fail "table: status $?"
[ ! -s "$SCRATCH/table.err" ] || fail "table: messages $(cat "$SCRATCH/table.err")"
[ "$(wc -l <"$SCRATCH/table.txt")" = 17 ] || fail "table: $(wc -l <"$SCRATCH/table.txt") lines"
[ "$(awk '{ if (length($0) > 80) n++ } END { print n + 0 }' "$SCRATCH/table.txt")" = 0 ] ||
    fail "table: a line wider than 80 columns"
[ "$(awk 'NR > 2 { print $1 }' "$SCRATCH/table.txt" | uniq | tr '\n' ' ')" = "25544 26052 23945 " ] ||
    fail "table: sets out of the file's order"
grep -q "^ 25544 2010-03-13 18:24:00 " "$SCRATCH/table.txt" || fail "table: the row at 18:24"

# JSON lines on two threads: every key, the sets in the file's order, and azimuth, elevation
# and range as python-sgp4 gives them from the same TEME positions (0.01 degree, 0.1 km: the
# sidereal time and station are computed here once more, simply).
predict --station 4353 --from 2008-02-27T11:00:00Z --to 2008-02-27T13:00:00Z --step 600 --json \
    --threads 2 >"$SCRATCH/looks.json" || fail "json: status $?"
/usr/bin/python3 - "$SETS" "$SCRATCH/looks.json" <<'PYTHON' || fail "json looks"
import json, math, sys
from sgp4.api import Satrec, jday

lines = open(sys.argv[1]).read().splitlines()
sets = {int(lines[k + 1][2:7]): Satrec.twoline2rv(lines[k + 1], lines[k + 2])
        for k in range(0, len(lines), 3)}
rows = [json.loads(line) for line in open(sys.argv[2])]
assert [r["object"] for r in rows] == [25544] * 13 + [26052] * 13 + [23945] * 13, rows
keys = ["object", "name", "time", "right_ascension", "declination", "azimuth", "elevation",
        "range_km", "range_rate_km_s", "sunlit"]
lat, lon = math.radians(52.1541), math.radians(4.4908)
a, f = 6378.137, 1 / 298.257223563
e2 = f * (2 - f)
n = a / math.sqrt(1 - e2 * math.sin(lat) ** 2)
site = (n * math.cos(lat) * math.cos(lon), n * math.cos(lat) * math.sin(lon),
        n * (1 - e2) * math.sin(lat))
for row in rows:
    assert list(row) == keys, list(row)
    date, time = row["time"].rstrip("Z").split("T")
    jd, fr = jday(*map(int, date.split("-")), *map(float, time.split(":")))
    error, r, _ = sets[row["object"]].sgp4(jd, fr)
    t = (jd - 2451545.0 + fr) / 36525
    gmst = math.radians((280.46061837 + 360.98564736629 * (jd - 2451545.0 + fr)
                         + 0.000387933 * t * t) % 360)
    x = [math.cos(gmst) * r[0] + math.sin(gmst) * r[1],
         -math.sin(gmst) * r[0] + math.cos(gmst) * r[1], r[2]]
    rho = [p - s for p, s in zip(x, site)]
    east = -math.sin(lon) * rho[0] + math.cos(lon) * rho[1]
    north = (-math.sin(lat) * math.cos(lon) * rho[0] - math.sin(lat) * math.sin(lon) * rho[1]
             + math.cos(lat) * rho[2])
    up = (math.cos(lat) * math.cos(lon) * rho[0] + math.cos(lat) * math.sin(lon) * rho[1]
          + math.sin(lat) * rho[2])
    distance = math.sqrt(east ** 2 + north ** 2 + up ** 2)
    azimuth = math.degrees(math.atan2(east, north)) % 360
    assert abs((row["azimuth"] - azimuth + 180) % 360 - 180) < 0.01, (row, azimuth)
    assert abs(row["elevation"] - math.degrees(math.asin(up / distance))) < 0.01, row
    assert abs(row["range_km"] - distance) < 0.1, (row, distance)
PYTHON

# Passes: the low orbit's evening passes with rise, highest point and set; the geostationary
# object up all day, with neither rise nor set.
predict --station 4353 --from 2010-03-13T18:00:00Z --to 2010-03-13T21:00:00Z --passes \
    >"$SCRATCH/passes.txt" || fail "passes: status $?"
grep -q "^ 25544 2010-03-13 18:19:2[45] ... 18:2.:.. ... ..\.. 18:29:1[23] " "$SCRATCH/passes.txt" ||
    fail "passes: the pass of 18:19 $(cat "$SCRATCH/passes.txt")"
"$BINARY" predict --tle "$SETS" --sites "$SITES" --station 8336 --from 2008-09-22T00:00:00Z \
    --to 2008-09-23T00:00:00Z --passes --json >"$SCRATCH/geo.json" || fail "geo: status $?"
/usr/bin/python3 - "$SCRATCH/geo.json" <<'PYTHON' || fail "geostationary pass"
import json, sys
passes = [json.loads(line) for line in open(sys.argv[1]) if json.loads(line)["object"] == 26052]
assert len(passes) == 1 and passes[0]["rise"] is None and passes[0]["set"] is None, passes
assert 0.9 < passes[0]["sunlit_fraction"] < 1, passes  # the equinox eclipse
PYTHON

# A site file of the interactive program for station 4353's position: the same directions.
printf '"Leiden"\r\n52.1541\r\n4.4908\r\n0\r\n10\r\n\r\n\r\n0\r\n' >"$SCRATCH/LEIDEN.SIT"
"$BINARY" predict --tle "$SETS" --site "$SCRATCH/LEIDEN.SIT" --from 2010-03-13T18:24:00Z \
    --to 2010-03-13T18:24:00Z >"$SCRATCH/site.txt" || fail "site file: status $?"
diff <(sed -n 3p "$SCRATCH/site.txt") <(grep "^ 25544 2010-03-13 18:24:00 " "$SCRATCH/table.txt") ||
    fail "site file: not the list's station"

# A bad line among good ones: named with its line, the other sets predicted, status 1.
sed '5s/0    02$/0    03/' "$SETS" >"$SCRATCH/bad.tle"
status=0
"$BINARY" predict --tle "$SCRATCH/bad.tle" --sites "$SITES" --station 4353 \
    --from 2010-03-13T18:24:00Z --to 2010-03-13T18:24:00Z >"$SCRATCH/bad.txt" \
    2>"$SCRATCH/bad.err" || status=$?
[ "$status" = 1 ] || fail "bad line: status $status"
grep -q "bad.tle:5: " "$SCRATCH/bad.err" || fail "bad line: message $(cat "$SCRATCH/bad.err")"
[ "$(awk 'NR > 2 { print $1 }' "$SCRATCH/bad.txt" | tr '\n' ' ')" = "25544 23945 " ] ||
    fail "bad line: the other sets"

# A set the model refuses (decayed 2.5 years after its epoch): named with its first refused
# time, which python-sgp4 also refuses, the other sets go on; status 1.
status=0
predict --station 4353 --from 2012-09-11T10:50:00Z --to 2012-09-11T11:00:00Z \
    >"$SCRATCH/decayed.txt" 2>"$SCRATCH/decayed.err" || status=$?
[ "$status" = 1 ] || fail "decayed: status $status"
grep -q "sets.tle:2: set 25544 (ISS (ZARYA)): the model refuses 2012-09-11T10:58:00Z: " \
    "$SCRATCH/decayed.err" || fail "decayed: message $(cat "$SCRATCH/decayed.err")"
[ "$(grep -c '^ 25544 ' "$SCRATCH/decayed.txt")" = 8 ] || fail "decayed: rows before it"
[ "$(grep -c '^ 26052 ' "$SCRATCH/decayed.txt")" = 11 ] || fail "decayed: the other sets"
/usr/bin/python3 -c '
from sgp4.api import Satrec, jday
import sys
lines = open(sys.argv[1]).read().splitlines()
s = Satrec.twoline2rv(lines[1], lines[2])
errors = [s.sgp4(*jday(2012, 9, 11, 10, m, 0))[0] for m in range(50, 59)]
assert errors[:8] == [0] * 8 and errors[8] != 0, errors' "$SETS" || fail "decayed: python-sgp4"

# Usage errors and an unknown station: status 2 with a message.
for arguments in "--station 9999 --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z" \
    "--station 4353 --from 2010-03-13 --to 2010-03-13T01:00:00Z" \
    "--station 4353 --from 2010-03-13T02:00:00Z --to 2010-03-13T01:00:00Z" \
    "--station 4353 --site x.SIT --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z" \
    "--from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z" \
    "--station 4353 --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z --step 0" \
    "--station 4353 --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z --step nan" \
    "--station 4353 --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z --step 1e-300"; do
    status=0
    # shellcheck disable=SC2086
    predict $arguments >/dev/null 2>"$SCRATCH/usage.err" || status=$?
    [ "$status" = 2 ] || fail "'$arguments': status $status"
    [ -s "$SCRATCH/usage.err" ] || fail "'$arguments': no message"
done
for step in 0 nan; do # a step's message names what to give, not the range of a double
    predict --station 4353 --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z --step $step \
        2>"$SCRATCH/step.err" >/dev/null || true
    grep -qx -- "--step: give a number of seconds above 0" "$SCRATCH/step.err" ||
        fail "--step $step: message $(head -c 200 "$SCRATCH/step.err")"
done
predict --station 9999 --from 2010-03-13T00:00:00Z --to 2010-03-13T01:00:00Z \
    2>"$SCRATCH/unknown.err" >/dev/null || true
grep -q "station 9999 is not in .*sites.txt" "$SCRATCH/unknown.err" || fail "unknown station: message"
echo "predict: ok"
