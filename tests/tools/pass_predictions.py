"""How well a set fitted to one pass predicts the object's other pass, judged by python-sgp4 and
ERFA against the real points of that other pass."""

import math
import os
import statistics
import tempfile

from fit_report import fits_of_passes, orbit_class, rms_by_sgp4, run_fit
from observation_lines import (group_passes, pass_start, read_element_sets, read_iod, read_sites,
                               set_before, sets_of)


def write_sets(element_sets, path):
    """Writes element sets as their two lines each (a file for --update)."""
    with open(path, "w", encoding="ascii") as out:
        for element_set in element_sets:
            out.write(element_set.line1 + "\n" + element_set.line2 + "\n")


def prediction_rows(tarnex, data):
    """For each object of two passes with a published set before its first: the rms miss at pass 2
    (arcsec) of the set fitted to pass 1 from that set (--update), of that set alone, and of the
    newest published set before pass 2."""
    stations = read_sites(os.path.join(data, "sites.txt"))
    catalogue = read_element_sets(os.path.join(data, "catalog.tle"))
    names = sorted(f[:-4] for f in os.listdir(data) if f.endswith(".iod"))
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            iod_path = os.path.join(data, name + ".iod")
            points = read_iod(iod_path)
            passes = group_passes(points)
            if len(passes) != 2:
                continue
            published = sets_of(read_element_sets(os.path.join(data, name + ".tle")) + catalogue,
                                name)
            before = [s for s in published if s.epoch < pass_start(passes[0])]
            if not before:
                continue
            known = os.path.join(scratch, "known.tle")
            write_sets(before, known)
            fits = fits_of_passes(run_fit(tarnex, os.path.join(data, "sites.txt"), iod_path,
                                          False, scratch, ["--update", known]), passes, points)
            later = [s for s in published if s.epoch < pass_start(passes[1])]
            rows.append({
                "object": name,
                "class": orbit_class(set_before(before, pass_start(passes[0]))),
                "fitted": rms_by_sgp4(fits[0][1], passes[1], stations),
                "start": rms_by_sgp4(set_before(before, pass_start(passes[0])), passes[1],
                                     stations),
                "published": rms_by_sgp4(set_before(later, pass_start(passes[1])), passes[1],
                                         stations)})
    return rows


def check_predictions(tarnex, data, limit_arcsec, ratio):
    """Prints the misses at pass 2 an object and their medians a class; returns 0 when every
    class's median miss of the fitted sets is within `limit_arcsec` and the median over all
    objects is within `ratio` times that of the sets they started from, else 1."""
    rows = prediction_rows(tarnex, data)

    def cell(value):
        return "-" if value is None else ("fail" if math.isinf(value) else f"{value:.0f}")

    def median(values):
        values = [v if v is not None else math.inf for v in values]
        return statistics.median(values) if values else None

    print(f'{"object":7}{"class":14}{"fitted":>10}{"start":>10}{"published":>10}')
    for row in rows:
        print(f'{row["object"]:7}{row["class"]:14}' +
              "".join(f"{cell(row[k]):>10}" for k in ("fitted", "start", "published")))
    failed = not rows
    for name in ("geostationary", "low", "Molniya", "other"):
        members = [r for r in rows if r["class"] == name]
        if not members:
            continue
        fitted = median(r["fitted"] for r in members)
        print(f'median {name:14}({len(members):2})' +
              "".join(f"{cell(median(r[k] for r in members)):>10}"
                      for k in ("fitted", "start", "published")))
        failed = failed or fitted > limit_arcsec
    overall = median(r["fitted"] for r in rows) if rows else math.inf
    started = median(r["start"] for r in rows) if rows else math.inf
    print(f"median miss {overall:.0f}\" of the fitted sets, {started:.0f}\" of their starts")
    failed = failed or overall > ratio * started
    return 1 if failed else 0
