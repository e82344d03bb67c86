#!/usr/bin/env python3
"""How often the circular fits of real passes hold the published orbit within 3 of their 1-sigma:
mean motion and orbit plane, by orbit class, for the circle and for its mean elements.

For every pass of DATA/NNNNN.iod that `tarnex fit --json` fits as a circle, the published set of
the object nearest the pass (NNNNN.tle and catalog.tle) is the truth, compared like with like:
- the circle is a two-body orbit osculating at the pass epoch: the published set is propagated
  there by python-sgp4 and its state turned into the osculating mean motion (vis-viva) and pole;
- the circle's mean elements (SGP4/SDP4) meet the published mean motion as it is and the
  published plane with its node moved to the pass by the set's own secular rate.
Planes are compared as pole vectors: the miss along the direction of growing inclination and
across it (sin i times the node's miss), each over its sigma, so that a near-equatorial plane,
whose node means nothing, is judged by how far its pole is off. Each sigma adds the published
set's own error in quadrature. Prints the table; with --check, exits 1 when a class of low or
geostationary orbits holds the truth within 3 sigma (mean motion and plane) on fewer than its
share (--share, or --class-share CLASS=SHARE for one class) of its solved circles; the mean
elements' shares are shown beside them.
"""

import argparse
import json
import math
import os
import subprocess
import sys

from observation_lines import read_element_sets, sets_of

DEFAULT_DATA = os.path.join(os.path.dirname(__file__), "..", "data", "elsets")
# The program's two-body gravity, km^3/s^2: the truth's osculating mean motion as the circle's.
EARTH_GM = 398600.5
# The published set's own error, 1-sigma, from consecutive sets of one object in catalog.tle
# (eccentricity below 0.02, 0 to 5 days apart): the later set and the earlier propagated to it
# differ in osculating mean motion by up to 7e-5 of it and in pole by up to 0.03-0.045 degrees
# (95th percentiles), the same at every age up to 5 days; a set's share is a sigma of about half.
PUBLISHED_MEAN_MOTION = 5e-5  # relative
PUBLISHED_PLANE = math.radians(0.02)
WITHIN = 3.0  # sigmas


def orbit_class(revolutions_per_day):
    """low (above 11 rev/day), geostationary (0.9 to 1.1) or other."""
    if revolutions_per_day > 11:
        return "low"
    if 0.9 < revolutions_per_day < 1.1:
        return "geostationary"
    return "other"


def julian_date_of(iso):
    """Julian date (UTC) of an ISO 8601 instant 2020-03-16T19:22:44.562Z."""
    date, time = iso.rstrip("Z").split("T")
    year, month, day = (int(x) for x in date.split("-"))
    hour, minute, second = time.split(":")
    a = (14 - month) // 12
    y, m = year + 4800 - a, month + 12 * a - 3
    day_number = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return day_number - 0.5 + (int(hour) * 3600 + int(minute) * 60 + float(second)) / 86400.0


def pole_of(inclination, node):
    """Unit normal of the plane of inclination and node (radians), in their frame."""
    return (math.sin(inclination) * math.sin(node), -math.sin(inclination) * math.cos(node),
            math.cos(inclination))


def osculating(satrec, julian_date):
    """Osculating mean motion (rev/day) and pole of a published set's SGP4 state at a time."""
    error, r, v = satrec.sgp4(math.floor(julian_date), julian_date - math.floor(julian_date))
    if error:
        raise ValueError(f"SGP4 error {error} at the pass epoch")
    radius = math.sqrt(sum(x * x for x in r))
    a = 1.0 / (2.0 / radius - sum(x * x for x in v) / EARTH_GM)
    h = (r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0])
    length = math.sqrt(sum(x * x for x in h))
    return math.sqrt(EARTH_GM / a**3) * 86400.0 / (2.0 * math.pi), tuple(x / length for x in h)


def plane_z(elements, sigma, pole):
    """The miss of `pole` from the plane of elements (degrees), along growing inclination and
    across it, each over its sigma (sigma's, with the published plane's own)."""
    i, node = math.radians(elements["inclination"]), math.radians(elements["raan"])
    fitted = pole_of(i, node)
    miss = [p - q for p, q in zip(pole, fitted)]
    along_i = (math.cos(i) * math.sin(node), -math.cos(i) * math.cos(node), -math.sin(i))
    along_node = (math.cos(node), math.sin(node), 0.0)
    sigma_i = math.radians(sigma["inclination"])
    # At i = 0 the node's sigma has no meaning: the pole is as uncertain across as along.
    sigma_node = math.sin(i) * math.radians(sigma["raan"]) if i > 0 else sigma_i
    return (sum(m * a for m, a in zip(miss, along_i)) / math.hypot(sigma_i, PUBLISHED_PLANE),
            sum(m * a for m, a in zip(miss, along_node)) / math.hypot(sigma_node, PUBLISHED_PLANE))


def circle_z(record, truth, epoch):
    """(mean motion, plane along i, plane across) misses of the circle over their sigmas."""
    n_true, pole = osculating(truth.satrec, epoch)
    elements, sigma = record["elements"], record["sigma"]
    n_sigma = math.hypot(sigma["mean_motion"], PUBLISHED_MEAN_MOTION * n_true)
    return ((elements["mean_motion"] - n_true) / n_sigma,) + plane_z(elements, sigma, pole)


def mean_z(record, truth, epoch):
    """The same for the circle's mean elements against the published set's."""
    sat = truth.satrec
    n_true = sat.no_kozai * 1440 / (2 * math.pi)
    node = sat.nodeo + sat.nodedot * (epoch - truth.epoch) * 1440.0
    elements, sigma = record["mean_elements"], record["mean_sigma"]
    n_sigma = math.hypot(sigma["mean_motion"], PUBLISHED_MEAN_MOTION * n_true)
    return (((elements["mean_motion"] - n_true) / n_sigma,) +
            plane_z(elements, sigma, pole_of(sat.inclo, node)))


def circular_records(tarnex, data, name):
    """The records of `tarnex fit --json` for one file that were, or tried to be, circles."""
    run = subprocess.run([tarnex, "fit", "--json", "--sites", os.path.join(data, "sites.txt"),
                          os.path.join(data, name + ".iod")], capture_output=True, text=True,
                         check=False)
    records = [json.loads(line) for line in run.stdout.splitlines()]
    return [r for r in records
            if r.get("method") == "circular" or "circular orbit:" in r.get("message", "")]


def calibrate(tarnex, data):
    """One row a circular pass: (class, name, station, solved, circle z or None, mean z or None)."""
    catalogue = read_element_sets(os.path.join(data, "catalog.tle"))
    rows = []
    for name in sorted(f[:-4] for f in os.listdir(data) if f.endswith(".iod")):
        published = sets_of(read_element_sets(os.path.join(data, name + ".tle")) + catalogue,
                            name)
        for record in circular_records(tarnex, data, name):
            epoch = julian_date_of(record["epoch"])
            truth = min(published, key=lambda s: abs(s.epoch - epoch))
            solved = record.get("outcome") == "solved"
            cls = orbit_class(truth.satrec.no_kozai * 1440 / (2 * math.pi))
            circle = circle_z(record, truth, epoch) if solved else None
            mean = mean_z(record, truth, epoch) if solved and record.get("mean_elements") else None
            rows.append((cls, name, record.get("station", ""), solved, circle, mean))
    return rows


def within(z):
    """(mean motion, plane, both) within WITHIN sigma."""
    n = abs(z[0]) <= WITHIN
    plane = abs(z[1]) <= WITHIN and abs(z[2]) <= WITHIN
    return n, plane, n and plane


def table(rows):
    """The calibration table, and per class the shares of both within 3 sigma (circle, mean)."""
    lines = [f"{'':14}{'':>8}{'':>7}   {'circle within 3 sigma':^26}   "
             f"{'mean elements within 3 sigma':^33}",
             f"{'class':14}{'circles':>8}{'unsolved':>9} {'n':>8}{'plane':>9}{'both':>9}   "
             f"{'fitted':>7}{'n':>8}{'plane':>9}{'both':>9}"]
    shares = {}
    for cls in sorted({r[0] for r in rows}):
        mine = [r for r in rows if r[0] == cls]
        circles = [within(r[4]) for r in mine if r[4] is not None]
        means = [within(r[5]) for r in mine if r[5] is not None]

        def share(counts, k):
            return sum(c[k] for c in counts) / len(counts) if counts else 0.0

        def cells(counts):
            return "".join(f"{sum(c[k] for c in counts):4} {share(counts, k):4.0%}"
                           for k in range(3))

        lines.append(f"{cls:14}{len(mine):8}{len(mine) - len(circles):9} {cells(circles)}   "
                     f"{len(means):7}{cells(means)}")
        shares[cls] = (share(circles, 2), share(means, 2))
    return lines, shares


def main():
    """Prints the table; with --check, the exit status says whether the shares reach --share."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tarnex", required=True)
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--share", type=float, default=0.95)
    parser.add_argument("--class-share", action="append", default=[], metavar="CLASS=SHARE")
    parser.add_argument("--passes", action="store_true", help="print every pass's z-scores")
    arguments = parser.parse_args()
    rows = calibrate(arguments.tarnex, arguments.data)
    if arguments.passes:
        def text(z):
            return " ".join(f"{v:7.2f}" for v in z) if z else f"{'-':>23}"

        for cls, name, station, solved, circle, mean in rows:
            print(f"{cls:14} {name} {station} {'solved' if solved else 'unsolved':8} "
                  f"circle {text(circle)}   mean {text(mean)}")
    lines, shares = table(rows)
    print("\n".join(lines))
    wanted = {"low": arguments.share, "geostationary": arguments.share}
    for text in arguments.class_share:
        cls, _, share = text.partition("=")
        if cls not in wanted:
            parser.error(f"--class-share {text}: the class is low or geostationary")
        wanted[cls] = float(share)
    status = 0
    for cls, share in wanted.items():
        if arguments.check and shares.get(cls, (0.0, 0.0))[0] < share:
            print(f"{cls}: circles within 3 sigma on fewer than {share:.0%}", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
