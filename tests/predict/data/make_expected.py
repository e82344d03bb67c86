#!/usr/bin/python3
"""Writes the expected look angles and horizon crossings the prediction tests compare with.

Made once with Debian's python3-sgp4 (TEME positions) and python3-erfa (everything else):
    /usr/bin/python3 tests/predict/data/make_expected.py > tests/predict/data/expected.json
Its route to the sky differs from the program's: TEME is turned to the Earth-fixed frame by the
IAU 1982 sidereal time, and from there to the GCRS by the IAU 2006/2000A matrix of eraC2t06a
(no polar motion, UT1 = UTC), instead of undoing IAU 1976 precession, IAU 1980 nutation and the
equation of the equinoxes. The two routes differ by the models' pole and equinox offsets
(under 0.1 arcsecond for these dates). Horizon crossings are found by bisection on the same
route to a millisecond.
"""
import json
import math
import sys

import erfa
from sgp4.api import Satrec

SETS = "tests/predict/data/sets.tle"
SITES = {  # station: geodetic latitude, longitude (degrees), height (m), as in sites.txt
    "0433": (-33.9406, 18.5129, 10.0),
    "2018": (51.0945, -1.1188, 124.0),
    "4353": (52.1541, 4.4908, 0.0),
    "8336": (36.1397, -95.9838, 205.0),
}
EARTH_RADIUS, SUN_RADIUS = 6378.137, 696000.0  # km
ROTATION = 1.002737909350795 * 2 * math.pi / 86400  # rad/s


def read_sets():
    lines = open(SETS).read().splitlines()
    return {lines[k + 1][2:7].strip(): Satrec.twoline2rv(lines[k + 1], lines[k + 2])
            for k in range(0, len(lines), 3)}


def rotate_z(angle, v):  # the frame turned by `angle` about z
    c, s = math.cos(angle), math.sin(angle)
    return [c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def instant(text):  # "YYYY-MM-DDTHH:MM:SS" as a Julian date in two parts, days of 86400 s
    date, time = text.rstrip("Z").split("T")
    y, m, d = (int(x) for x in date.split("-"))
    hh, mm, ss = time.split(":")
    return erfa.dtf2d("UT", y, m, d, int(hh), int(mm), float(ss))


def shift(jd, seconds):
    return (jd[0], jd[1] + seconds / 86400)


def iso(jd):
    y, m, d, f = erfa.d2dtf("UT", 3, jd[0], jd[1])
    return "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ" % (y, m, d, *f)


def view(sat, station, jd):
    """Topocentric look angles of `sat` from `station` at `jd`."""
    error, r, v = sat.sgp4(*jd)
    assert error == 0, error
    lat, lon, height = station
    phi, lam = math.radians(lat), math.radians(lon)
    site = [x / 1000 for x in erfa.gd2gc(1, lam, phi, height)]  # Earth-fixed, km
    gmst = erfa.gmst82(*jd)
    rho = [a - b for a, b in zip(rotate_z(gmst, r), site)]  # Earth-fixed
    east = [-math.sin(lam), math.cos(lam), 0]
    north = [-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi)]
    up = [math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)]
    distance = math.sqrt(dot(rho, rho))
    # The GCRS from the Earth-fixed frame: ITRS = C2T GCRS.
    tai = erfa.utctai(*jd)
    tt = erfa.taitt(*tai)
    c2t = erfa.c2t06a(tt[0], tt[1], jd[0], jd[1], 0.0, 0.0)
    celestial = [dot([c2t[i][j] for i in range(3)], rho) for j in range(3)]
    site_teme = rotate_z(-gmst, site)
    relative = [v[0] + ROTATION * site_teme[1], v[1] - ROTATION * site_teme[0], v[2]]
    teme_rho = [a - b for a, b in zip(r, site_teme)]
    sun_gcrs = [-x * erfa.DAU / 1000 for x in erfa.epv00(*tt)[0][0]]
    sun_fixed = [dot(c2t[i], sun_gcrs) for i in range(3)]
    sun = rotate_z(-gmst, sun_fixed)  # TEME
    sun_rho = [a - b for a, b in zip(sun_fixed, site)]
    return {
        "right_ascension": math.degrees(math.atan2(celestial[1], celestial[0])) % 360,
        "declination": math.degrees(math.asin(celestial[2] / distance)),
        "azimuth": math.degrees(math.atan2(dot(rho, east), dot(rho, north))) % 360,
        "elevation": math.degrees(math.asin(dot(rho, up) / distance)),
        "range_km": distance,
        "range_rate_km_s": dot(teme_rho, relative) / distance,
        "sunlit": not in_umbra(r, sun),
        "sun_elevation": math.degrees(math.asin(dot(sun_rho, up) / math.sqrt(dot(sun_rho, sun_rho)))),
    }


def in_umbra(r, sun):  # the conical umbra of a spherical Earth
    d = math.sqrt(dot(sun, sun))
    behind = -dot(r, sun) / d
    if behind <= 0:
        return False
    off_axis = math.sqrt(max(dot(r, r) - behind * behind, 0))
    sin_alpha = (SUN_RADIUS - EARTH_RADIUS) / d
    apex = EARTH_RADIUS / sin_alpha
    return off_axis < (apex - behind) * math.tan(math.asin(sin_alpha))


def crossings(sat, station, start, hours):
    """Times the elevation passes 0 in [start, start + hours], each to a millisecond."""
    found, step = [], 10.0
    t = 0.0
    before = view(sat, station, shift(start, 0))["elevation"]
    while t < hours * 3600:
        after = view(sat, station, shift(start, t + step))["elevation"]
        if (before < 0) != (after < 0):
            low, high = t, t + step
            while high - low > 1e-3:
                middle = (low + high) / 2
                e = view(sat, station, shift(start, middle))["elevation"]
                if (e < 0) == (before < 0):
                    low = middle
                else:
                    high = middle
            found.append({"time": iso(shift(start, (low + high) / 2)),
                          "rising": before < 0})
        before, t = after, t + step
    return found


def sunlit_fractions(sat, station, found):
    """The share of each whole pass (a rise and the set after it) sunlit, sampled every second,
    and the Sun's elevation at the pass's middle."""
    fractions, suns = [], []
    for rise, set_ in zip(found, found[1:]):
        if not rise["rising"]:
            continue
        start, end = instant(rise["time"]), instant(set_["time"])
        seconds = ((end[0] - start[0]) + (end[1] - start[1])) * 86400
        lit = [view(sat, station, shift(start, t + 0.5))["sunlit"] for t in range(int(seconds))]
        fractions.append(sum(lit) / len(lit))
        suns.append(view(sat, station, shift(start, seconds / 2))["sun_elevation"])
    return fractions, suns


def main():
    sets = read_sets()
    looks = []
    for number, station, time in [
        ("25544", "4353", "2010-03-13T18:24:00Z"), ("25544", "4353", "2010-03-13T19:58:30Z"),
        ("25544", "0433", "2010-03-14T03:10:00Z"), ("26052", "8336", "2008-09-12T00:00:00Z"),
        ("26052", "8336", "2008-09-22T08:50:00Z"), ("26052", "8336", "2008-09-22T14:50:00Z"),
        ("23945", "4353", "2008-02-27T12:00:00Z"), ("23945", "2018", "2008-02-27T15:00:00.5Z"),
    ]:
        looks.append({"set": number, "station": station, "time": time,
                      **view(sets[number], SITES[station], instant(time))})
    passes = {"set": "25544", "station": "4353", "from": "2010-03-13T12:00:00Z", "hours": 24}
    passes["crossings"] = crossings(sets["25544"], SITES["4353"], instant(passes["from"]),
                                    passes["hours"])
    passes["sunlit_fractions"], passes["sun_elevations"] = sunlit_fractions(
        sets["25544"], SITES["4353"], passes["crossings"])
    # The sets' mean elements as python-sgp4 reads them, so that the engine's tests need no
    # element-line reader: radians, radians per minute, Julian dates.
    elements = {number: {"epoch_jd": sat.jdsatepoch, "epoch_fraction": sat.jdsatepochF,
                         "mean_motion": sat.no_kozai, "eccentricity": sat.ecco,
                         "inclination": sat.inclo, "raan": sat.nodeo,
                         "arg_perigee": sat.argpo, "mean_anomaly": sat.mo, "bstar": sat.bstar}
                for number, sat in sets.items()}
    json.dump({"elements": elements, "looks": looks, "passes": passes}, sys.stdout, indent=1)
    sys.stdout.write("\n")


main()
