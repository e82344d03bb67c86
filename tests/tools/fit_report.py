"""The `report` mode of lines_against_points.py: the program's fitted lines judged by SGP4.

For every DIR/NNNNN.iod the program fits each pass (`PATH fit --sites sites.txt --json --tle
OUT`), and for objects of two passes also both joined (`--join`). Each element set written is
propagated by SGP4 to the very points it was fitted to: its rms miss stands beside the fit's
own `rms_arcsec`. For two-pass objects the set fitted to pass 1 alone is judged at pass 2,
beside the published set of latest epoch before pass 2. The medians are given a class of orbit.
"""

import json
import math
import os
import statistics
import subprocess
import tempfile

from observation_lines import (ElementSet, group_passes, iso_time, pass_start,
                               read_element_sets, read_iod, read_sites, set_before, sets_of)
from sgp4.api import WGS72, Satrec
from sky_directions import angle_between, misses, rms, separations, topocentric

CLASSES = ("geostationary", "low", "Molniya", "other")
COLUMNS = (  # (key, heading), arcsec each
    ("fit1", "p1 fit"), ("sgp1", "p1 SGP4"), ("fit2", "p2 fit"), ("sgp2", "p2 SGP4"),
    ("fitj", "join fit"), ("sgpj", "join SGP4"), ("from1", "p2 by p1"), ("published", "p2 by pub"))


def orbit_class(element_set):
    """Geostationary (about 1 rev/day), low (over 11), Molniya (1.5 to 3, e > 0.5) or other."""
    revolutions_per_day = element_set.satrec.no_kozai * 1440 / (2 * math.pi)
    if 0.9 <= revolutions_per_day <= 1.1:
        return "geostationary"
    if revolutions_per_day > 11:
        return "low"
    if 1.5 <= revolutions_per_day <= 3 and element_set.satrec.ecco > 0.5:
        return "Molniya"
    return "other"


def run_fit(tarnex, sites, iod_path, join, scratch, options=()):
    """The program's JSON records of one file, each with the element set it wrote (or None).

    Raises ValueError when the program fails (exit 2) or writes another count of sets than
    its JSON records carry lines (a solved pass whose mean elements are not determined has
    none).
    """
    out = os.path.join(scratch, "fit.tle")
    if os.path.exists(out):
        os.remove(out)
    command = [tarnex, "fit", "--sites", sites, "--json", "--tle", out, *options]
    command += ["--join", iod_path] if join else [iod_path]
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    if run.returncode not in (0, 1):
        raise ValueError(f"{' '.join(command)}: exit {run.returncode}: {run.stderr.strip()}")
    records = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
    sets = read_element_sets(out) if os.path.exists(out) else []
    with_lines = [r for r in records if r.get("outcome") == "solved" and r.get("tle")]
    if len(with_lines) != len(sets):
        raise ValueError(f"{iod_path}: {len(with_lines)} results with lines but {len(sets)} sets "
                         "written")
    in_order = iter(sets)
    return [(r, next(in_order) if r in with_lines else None) for r in records]


def points_of(record, points):
    """The points a JSON record was fitted to: those of its object at its used residuals' times
    (a point the fit dropped as an outlier is no measure of its lines)."""
    times = {residual["time"] for residual in record.get("residuals") or [] if residual["used"]}
    return [p for p in points if p.object == record["object"] and iso_time(p.jd1, p.jd2) in times]


def mean_points(element_set, record, points, stations):
    """The points the mean-element fit kept: those of the two-body fit less the ones it dropped
    as outliers beyond them (`mean_used` counts what it kept; the dropped are the worst)."""
    keep = record.get("mean_used", len(points))
    if keep >= len(points):
        return points
    found = misses(element_set, points, stations)
    size = [r.separation if not isinstance(r, str) else math.inf for r in found]
    order = sorted(range(len(points)), key=lambda k: size[k])
    return [points[k] for k in sorted(order[:keep])]


def rms_by_sgp4(element_set, points, stations):
    """Rms miss (arcsec) of a set at points; infinity when SGP4 fails at one; None if no set."""
    if element_set is None or not points:
        return None
    results = misses(element_set, points, stations)
    return math.inf if len(separations(results)) < len(results) else rms(separations(results))


def fits_of_passes(fits, passes, points):
    """For each pass, the (record, set) of the fit whose points hold the pass's first point."""
    chosen = []
    for one_pass in passes:
        found = [f for f in fits if one_pass[0] in points_of(f[0], points)]
        chosen.append(found[0] if found else (None, None))
    return chosen


def report_object(tarnex, data, name, catalogue, stations, scratch):
    """One row of the report: the figures of one object (None where there is none)."""
    sites = os.path.join(data, "sites.txt")
    iod_path = os.path.join(data, name + ".iod")
    points = read_iod(iod_path)
    passes = group_passes(points)
    published = sets_of(read_element_sets(os.path.join(data, name + ".tle")) + catalogue, name)
    row = {"object": name, "passes": len(passes)}
    row["class"] = orbit_class(set_before(published, pass_start(passes[0])))
    fits = fits_of_passes(run_fit(tarnex, sites, iod_path, False, scratch), passes, points)
    for index, (record, element_set) in enumerate(fits[:2], start=1):
        if record is not None:
            row[f"fit{index}"] = record.get("rms_arcsec")
            row[f"sgp{index}"] = rms_by_sgp4(element_set, points_of(record, points), stations)
    if len(passes) == 2:
        joined = run_fit(tarnex, sites, iod_path, True, scratch)
        if len(joined) == 1:
            record, element_set = joined[0]
            row["fitj"] = record.get("rms_arcsec")
            row["sgpj"] = rms_by_sgp4(element_set, points_of(record, points), stations)
        row["from1"] = rms_by_sgp4(fits[0][1], passes[1], stations)
        before = [s for s in published if s.epoch < pass_start(passes[1])]
        row["published"] = rms_by_sgp4(set_before(before, pass_start(passes[1])), passes[1],
                                       stations)
    return row


def cell(value):
    """A figure in arcsec for the table: '-' for none, 'fail' where SGP4 failed."""
    if value is None:
        return "-"
    return "fail" if math.isinf(value) else f"{value:.1f}"


def print_rows(rows):
    """The table: one line an object, then the median of each column a class."""
    print(f'{"object":7}{"class":14}{"passes":>6}' + "".join(f"{h:>11}" for _, h in COLUMNS))
    for row in rows:
        print(f'{row["object"]:7}{row["class"]:14}{row["passes"]:6}'
              + "".join(f"{cell(row.get(k)):>11}" for k, _ in COLUMNS))
    print("median (arcsec; a failed propagation counts as worst; objects in parentheses)")
    for name in CLASSES:
        members = [r for r in rows if r["class"] == name]
        if not members:
            continue
        medians = []
        for key, _ in COLUMNS:
            values = [r[key] for r in members if r.get(key) is not None]
            medians.append(statistics.median(values) if values else None)
        print(f'{name:14}({len(members):3})  ' + "".join(f"{cell(m):>11}" for m in medians))


def report_fits(tarnex, data):
    """Fits and judges every object of the data folder and prints the table; returns 0."""
    stations = read_sites(os.path.join(data, "sites.txt"))
    catalogue = read_element_sets(os.path.join(data, "catalog.tle"))
    names = sorted(f[:-4] for f in os.listdir(data) if f.endswith(".iod"))
    with tempfile.TemporaryDirectory() as scratch:
        rows = [report_object(tarnex, data, n, catalogue, stations, scratch) for n in names]
    print_rows(rows)
    print("p1, p2: each pass fitted alone; join: both passes as one orbit. fit: the program's own")
    print("rms; SGP4: rms miss of its written lines at the same points. p2 by p1: rms miss of the")
    print("pass-1 set at pass 2; p2 by pub: that of the published set of latest epoch before pass 2")
    return 0


def unrounded_set(record, written):
    """The set of a record's mean elements at full precision (its JSON), on the written epoch."""
    m = record["mean_elements"]
    satrec = Satrec()
    satrec.sgp4init(WGS72, "i", written.satrec.satnum,
                    written.satrec.jdsatepoch + written.satrec.jdsatepochF - 2433281.5, m["bstar"],
                    0.0, 0.0, m["eccentricity"], math.radians(m["arg_perigee"]),
                    math.radians(m["inclination"]), math.radians(m["mean_anomaly"]),
                    m["mean_motion"] * 2 * math.pi / 1440.0, math.radians(m["raan"]))
    return ElementSet(written.name, written.line1, written.line2, satrec)


def rounding_arcsec(written, unrounded, points, stations):
    """Rms angle (arcsec) between the directions of the written lines and of the full-precision
    elements at the points: what the lines' fields, rounded as published, move the orbit by."""
    angles = []
    for point in points:
        station = stations[point.station]
        a = topocentric(written, station, point.jd1, point.jd2)
        b = topocentric(unrounded, station, point.jd1, point.jd2)
        angles.append(math.degrees(angle_between(a, b)) * 3600.0)
    return rms(angles) or 0.0


def check_fitted(tarnex, data, floor_arcsec):
    """Asserts that every element set the program writes reproduces the points it was fitted to.

    Each elsets/NNNNN.iod is fitted pass by pass and, for objects of two passes, joined. The
    mean elements at full precision (JSON) must miss their used points (python-sgp4, ERFA) by
    no more than twice the rms of the mean-element fit plus `floor_arcsec`; the written lines by
    no more than that plus what rounding the fields moves the orbit by (which is large only for
    very eccentric orbits near perigee). Prints each failure and a count; returns 0 when none
    fails, else 1.
    """
    stations = read_sites(os.path.join(data, "sites.txt"))
    names = sorted(f[:-4] for f in os.listdir(data) if f.endswith(".iod"))
    checked = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            iod_path = os.path.join(data, name + ".iod")
            points = read_iod(iod_path)
            joins = [False, True] if len(group_passes(points)) == 2 else [False]
            for join in joins:
                for record, written in run_fit(tarnex, os.path.join(data, "sites.txt"), iod_path,
                                               join, scratch):
                    if written is None:
                        continue
                    unrounded = unrounded_set(record, written)
                    used = mean_points(unrounded, record, points_of(record, points), stations)
                    limit = 2 * record["mean_rms_arcsec"] + floor_arcsec
                    misses_full = rms_by_sgp4(unrounded, used, stations)
                    misses_lines = rms_by_sgp4(written, used, stations)
                    rounding = rounding_arcsec(written, unrounded, used, stations)
                    checked += 1
                    if not (misses_full <= limit and misses_lines <= limit + rounding):
                        failed += 1
                        print(f"{name}{' joined' if join else ''} at {record['epoch']}: miss "
                              f"{misses_full:.1f}\" (lines {misses_lines:.1f}\", rounding "
                              f"{rounding:.1f}\"), at most {limit:.1f}\"")
    print(f"{checked} sets checked, {failed} beyond twice their fit's rms")
    return 1 if failed or checked == 0 else 0
