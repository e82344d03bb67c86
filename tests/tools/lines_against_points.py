#!/usr/bin/python3
"""Judges element sets against real observations, independently of the program's own code.

For each IOD observation it gives the angle (arcsec) between the observed direction and the one
an element set predicts by SGP4, and that miss split along the predicted track (a time, s) and
across it (arcsec).

  check-published [--data DIR] [--limit-degrees D]
      every DIR/NNNNN.iod against the published sets of DIR/NNNNN.tle: median and largest
      miss an object, from the set of latest epoch before each pass (else the nearest) and
      from the nearest set; exit 1 when a point lies beyond D degrees (default 0.5) of its
      nearest set.
  judge --tle FILE --iod FILE --sites FILE [--json]
      the points of an IOD file against the sets of an element-set file, by catalogue number
      (the set nearest in time to each pass); a lone set whose number is 00000 or another
      object's serves every point. Every point and the rms a pass.
  report --tarnex PATH [--data DIR]
      fits every DIR/NNNNN.iod with the program and judges the lines it writes (see
      fit_report.py).

DIR is the repository's tests/data/elsets by default.
"""

import argparse
import json
import os
import statistics
import sys

from fit_report import check_fitted, report_fits
from pass_predictions import check_predictions
from observation_lines import (group_passes, iso_time, pass_middle, pass_start, read_element_sets,
                               read_iod, read_sites, set_before, set_nearest, sets_of)
from sky_directions import misses, rms, separations

DEFAULT_DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "data", "elsets"))


def require_stations(points, stations, path):
    """Raises ValueError naming the first station of the points not in the list."""
    for point in points:
        if point.station not in stations:
            raise ValueError(f"{point.source}: station {point.station} is not in {path}")


def published_misses(points, sets, stations, choose):
    """Largest gap (days) from a chosen set's epoch to its pass, and each point's result.

    choose(sets, time) picks the set of a pass from its first point's Julian date.
    """
    days, results = 0.0, []
    for one_pass in group_passes(points):
        chosen = choose(sets, pass_start(one_pass))
        if chosen is None:
            first = one_pass[0]
            raise ValueError(f"{first.source}: no published set of object {first.object}")
        days = max(days, abs(chosen.epoch - pass_start(one_pass)))
        results.extend(zip(one_pass, misses(chosen, one_pass, stations)))
    return days, results


def figures(days, results):
    """Gap (blank for None), median and largest separation (arcsec) as table text."""
    found = separations([result for _, result in results])
    gap = "" if days is None else f"{days:.2f}"
    if not found:
        return f"{gap:>6} {'-':>8} {'-':>8}"
    return f"{gap:>6} {statistics.median(found):8.1f} {max(found):8.1f}"


def check_published(data, limit_degrees):
    """Prints each object's median and largest miss from its published sets.

    Two choices of set a pass: the latest epoch before it (else the nearest), and the nearest
    epoch. Returns 1 when a point lies beyond limit_degrees of its nearest set (or SGP4 fails).
    """
    sites_path = os.path.join(data, "sites.txt")
    stations = read_sites(sites_path)
    names = sorted(f[:-4] for f in os.listdir(data) if f.endswith(".iod"))
    print("arcsec; days: largest gap from a set's epoch to its pass")
    print(f'{"":20} {"set before each pass":>24}   {"nearest set":>22}')
    columns = f' {"days":>6} {"median":>8} {"max":>8}'
    print(f'{"object":6} {"passes":>6} {"points":>6}' + columns * 2)
    over, before_all, nearest_all = [], [], []
    for name in names:
        points = read_iod(os.path.join(data, name + ".iod"))
        require_stations(points, stations, sites_path)
        sets = sets_of(read_element_sets(os.path.join(data, name + ".tle")), name)
        before = published_misses(points, sets, stations, set_before)
        nearest = published_misses(points, sets, stations, set_nearest)
        before_all.extend(before[1])
        nearest_all.extend(nearest[1])
        for point, result in nearest[1]:
            if isinstance(result, str):
                over.append(f"{point.source}: {result}")
            elif result.separation > limit_degrees * 3600:
                over.append(f'{point.source}: {result.separation:.1f}"')
        print(f"{name:6} {len(group_passes(points)):6} {len(points):6} "
              f"{figures(*before)} {figures(*nearest)}")
    print(f"all    {len(names):6} {len(nearest_all):6} "
          f"{figures(None, before_all)} {figures(None, nearest_all)}")
    for line in over:
        print(f"beyond {limit_degrees} degrees of its nearest set: {line}", file=sys.stderr)
    return 1 if over else 0


def choose_set(sets, number, points):
    """The set that judges one pass of an object: its own nearest in time, or a lone set."""
    own = sets_of(sets, number)
    if own:
        return set_nearest(own, pass_middle(points))
    return sets[0] if len(sets) == 1 else None


def judge_pass(element_set, points, stations):
    """The judgement of one pass as a dictionary (the JSON object of `judge --json`)."""
    results = misses(element_set, points, stations)
    rows = []
    for point, result in zip(points, results):
        row = {"time": iso_time(point.jd1, point.jd2)}
        if isinstance(result, str):
            row["error"] = result
        else:
            row.update(separation_arcsec=result.separation, along_seconds=result.along,
                       cross_arcsec=result.cross)
        rows.append(row)
    return {"object": points[0].object, "station": points[0].station,
            "first": rows[0]["time"], "set_epoch": iso_time(element_set.epoch, 0.0),
            "rms_arcsec": rms(separations(results)), "points": rows}


def print_judged_pass(judged):
    """Writes one judged pass as a few lines of text."""
    rms_text = "-" if judged["rms_arcsec"] is None else f'{judged["rms_arcsec"]:.1f}'
    print(f'{judged["object"]} station {judged["station"]} from {judged["first"]}: '
          f'{len(judged["points"])} points, set of {judged["set_epoch"]}, rms {rms_text}"')
    for row in judged["points"]:
        if "error" in row:
            print(f'  {row["time"]}  {row["error"]}')
        else:
            along, cross = row["along_seconds"], row["cross_arcsec"]
            print(f'  {row["time"]}  {row["separation_arcsec"]:10.1f}"  along '
                  + ("-" if along is None else f"{along:9.2f} s  cross {cross:10.1f}\""))


def judge(tle_path, iod_path, sites_path, as_json):
    """Prints every point's miss and each pass's rms; 1 when a pass has no set or a point fails."""
    sets = read_element_sets(tle_path)
    stations = read_sites(sites_path)
    points = read_iod(iod_path)
    require_stations(points, stations, sites_path)
    status = 0
    for one_pass in group_passes(points):
        chosen = choose_set(sets, one_pass[0].object, one_pass)
        if chosen is None:
            print(f"{iod_path}: no element set for object {one_pass[0].object}", file=sys.stderr)
            status = 1
            continue
        judged = judge_pass(chosen, one_pass, stations)
        if any("error" in row for row in judged["points"]):
            status = 1
        if as_json:
            print(json.dumps(judged))
        else:
            print_judged_pass(judged)
    return status


def main():
    """Reads the command line and runs the mode; exit 2 for unreadable or bad input."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    modes = parser.add_subparsers(dest="mode", required=True)
    check = modes.add_parser("check-published", help="published sets against their passes")
    check.add_argument("--data", default=DEFAULT_DATA)
    check.add_argument("--limit-degrees", type=float, default=0.5)
    one = modes.add_parser("judge", help="given sets against given points")
    one.add_argument("--tle", required=True)
    one.add_argument("--iod", required=True)
    one.add_argument("--sites", required=True)
    one.add_argument("--json", action="store_true")
    report = modes.add_parser("report", help="the program's fits against their points")
    report.add_argument("--tarnex", required=True)
    report.add_argument("--data", default=DEFAULT_DATA)
    fitted = modes.add_parser("check-fitted", help="the program's lines against their points")
    fitted.add_argument("--tarnex", required=True)
    fitted.add_argument("--data", default=DEFAULT_DATA)
    fitted.add_argument("--floor-arcsec", type=float, default=2.0)
    predicted = modes.add_parser("check-predictions",
                                 help="sets fitted to one pass from a known set, at the other")
    predicted.add_argument("--tarnex", required=True)
    predicted.add_argument("--data", default=DEFAULT_DATA)
    predicted.add_argument("--limit-arcsec", type=float, default=1800.0)
    predicted.add_argument("--ratio", type=float, default=1.5)
    arguments = parser.parse_args()
    try:
        if arguments.mode == "check-published":
            return check_published(arguments.data, arguments.limit_degrees)
        if arguments.mode == "judge":
            return judge(arguments.tle, arguments.iod, arguments.sites, arguments.json)
        if arguments.mode == "check-predictions":
            return check_predictions(arguments.tarnex, arguments.data, arguments.limit_arcsec,
                                     arguments.ratio)
        if arguments.mode == "check-fitted":
            return check_fitted(arguments.tarnex, arguments.data, arguments.floor_arcsec)
        return report_fits(arguments.tarnex, arguments.data)
    except (OSError, ValueError) as error:
        print(f"lines_against_points: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
