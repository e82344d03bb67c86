#!/usr/bin/env python3
"""The share of circular fits of real passes whose mean elements hold the published set's
within 3 of their 1-sigma: mean motion, inclination and node, by orbit class.

For every pass of DATA/NNNNN.iod that `tarnex fit --json` fits as a circle, the published set
of the object nearest the pass (NNNNN.tle and catalog.tle) is the truth: its mean motion and
inclination as they are, its node moved to the fit's epoch by the set's own secular rate
(python-sgp4's nodedot). Prints the shares; with --check, exits 1 when a class of low or
geostationary orbits holds the set within 3 sigma on fewer than --share of its passes.
"""

import argparse
import json
import math
import os
import subprocess
import sys

from observation_lines import read_element_sets, sets_of

DEFAULT_DATA = os.path.join(os.path.dirname(__file__), "..", "data", "elsets")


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


def z_scores(record, published):
    """(n, i, node) differences of a record's mean elements from the published set, each over
    its 1-sigma."""
    mean, sigma = record["mean_elements"], record["mean_sigma"]
    epoch = julian_date_of(record["epoch"])
    truth = min(published, key=lambda s: abs(s.epoch - epoch))
    sat = truth.satrec
    n_true = sat.no_kozai * 1440 / (2 * math.pi)
    node_true = math.degrees(sat.nodeo + sat.nodedot * (epoch - truth.epoch) * 1440.0)
    node_miss = (mean["raan"] - node_true + 180.0) % 360.0 - 180.0
    return (n_true, ((mean["mean_motion"] - n_true) / sigma["mean_motion"],
                     (mean["inclination"] - math.degrees(sat.inclo)) / sigma["inclination"],
                     node_miss / sigma["raan"]))


def shares(tarnex, data):
    """For each class, [passes, passes with all three within 3 sigma]."""
    catalogue = read_element_sets(os.path.join(data, "catalog.tle"))
    counts = {}
    for name in sorted(f[:-4] for f in os.listdir(data) if f.endswith(".iod")):
        run = subprocess.run([tarnex, "fit", "--json", "--sites", os.path.join(data, "sites.txt"),
                              os.path.join(data, name + ".iod")], capture_output=True, text=True,
                             check=False)
        published = sets_of(read_element_sets(os.path.join(data, name + ".tle")) + catalogue,
                            name)
        for line in run.stdout.splitlines():
            record = json.loads(line)
            if record.get("method") != "circular" or not record.get("mean_elements"):
                continue
            n_true, z = z_scores(record, published)
            count = counts.setdefault(orbit_class(n_true), [0, 0])
            count[0] += 1
            count[1] += all(abs(v) <= 3 for v in z)
    return counts


def main():
    """Prints the shares; with --check, the exit status says whether they reach --share."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tarnex", required=True)
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--share", type=float, default=0.95)
    arguments = parser.parse_args()
    counts = shares(arguments.tarnex, arguments.data)
    status = 0
    for name, (passes, within) in sorted(counts.items()):
        print(f"{name:14} {within:3} of {passes:3} circular passes within 3 sigma "
              f"({within / passes:.0%})")
        if arguments.check and name in ("low", "geostationary") and within < arguments.share * passes:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
