"""Directions from a station to a satellite, observed and predicted, in the TEME frame.

The predicted direction comes from SGP4 (python-sgp4, WGS-72 as element sets are made) and the
station's Earth-fixed position turned by the Greenwich mean sidereal time (IAU 1982, UTC taken
for UT1, no polar motion): the frame SGP4 works in. The observed right ascension and
declination are brought to the same frame: from their equinox to J2000, to the true equator
and equinox of date (IAU 1976 precession, IAU 1980 nutation), then to the mean equinox by the
equation of the equinoxes. Azimuth and elevation are used as given (no refraction).
"""

import math
from dataclasses import dataclass

import erfa
import numpy

ARCSEC_PER_RADIAN = 180 * 3600 / math.pi
SECONDS_PER_DAY = 86400.0
WGS84 = 1  # erfa.gd2gc's number for the WGS-84 ellipsoid
RATE_STEP_SECONDS = 1.0  # half the interval of the central difference that gives the sky rate

# Equinoxes of the epoch codes 1-6 as (kind, year): Besselian or Julian.
EQUINOXES = {1: ("B", 1855.0), 2: ("B", 1875.0), 3: ("B", 1900.0), 4: ("B", 1950.0),
             5: ("J", 2000.0), 6: ("J", 2050.0)}


@dataclass
class Miss:
    """How a predicted direction misses an observed one."""

    separation: float  # arcsec, the angle between the two directions
    # The two below are None when the directions are 90 degrees or more apart.
    along: float  # seconds: the observation lies this far ahead on the predicted track
    cross: float  # arcsec, across the track, positive towards predicted x track direction


def terrestrial_time(jd1, jd2):
    """TT as a two-part Julian date of a UTC instant."""
    tai1, tai2 = erfa.utctai(jd1, jd2)
    return erfa.taitt(tai1, tai2)


def true_of_date_to_teme(jd1, jd2):
    """Rotation from the true equator and equinox of date to TEME at a UTC instant.

    GAST = GMST + EE and the hour angle is the same in both frames, so the TEME right
    ascension is the true one minus the equation of the equinoxes.
    """
    tt1, tt2 = terrestrial_time(jd1, jd2)
    return erfa.rz(erfa.eqeq94(tt1, tt2), numpy.identity(3))


def mean_j2000_direction(observation):
    """Unit vector of an observation's RA/Dec in the mean equator and equinox of J2000."""
    tt1, tt2 = terrestrial_time(observation.jd1, observation.jd2)
    code = observation.epoch_code
    if code == 4:  # B1950 is FK4: ERFA converts to FK5 with the E-terms of aberration
        right_ascension, declination = erfa.fk45z(
            observation.first, observation.second, erfa.epb(tt1, tt2)
        )
        return erfa.s2c(right_ascension, declination)
    direction = erfa.s2c(observation.first, observation.second)
    if code == 0:  # mean equator and equinox of the observation's date
        return erfa.pmat76(tt1, tt2).T @ direction
    if code not in EQUINOXES:
        raise ValueError(f"{observation.source}: epoch code {code} is not 0 to 6")
    kind, year = EQUINOXES[code]
    equinox1, equinox2 = erfa.epb2jd(year) if kind == "B" else erfa.epj2jd(year)
    return erfa.pmat76(equinox1, equinox2).T @ direction


def station_teme(station, jd1, jd2):
    """Rotation Earth-fixed -> TEME at a UTC instant, and the station's TEME position (km)."""
    fixed = erfa.gd2gc(WGS84, station.longitude, station.latitude, station.height) / 1000
    to_teme = erfa.rz(-erfa.gmst82(jd1, jd2), numpy.identity(3))
    return to_teme, to_teme @ fixed


def observed_direction(observation, station):
    """Unit vector (TEME) of the direction an observation reports."""
    if observation.angle_format in (4, 5, 6):
        return horizon_direction(observation, station)
    tt1, tt2 = terrestrial_time(observation.jd1, observation.jd2)
    true_of_date = erfa.pnm80(tt1, tt2) @ mean_j2000_direction(observation)
    return true_of_date_to_teme(observation.jd1, observation.jd2) @ true_of_date


def horizon_direction(observation, station):
    """Unit vector (TEME) of an azimuth (from north through east) and elevation."""
    azimuth, elevation = observation.first, observation.second
    sin_lat, cos_lat = math.sin(station.latitude), math.cos(station.latitude)
    sin_lon, cos_lon = math.sin(station.longitude), math.cos(station.longitude)
    east = numpy.array([-sin_lon, cos_lon, 0.0])
    north = numpy.array([-sin_lat * cos_lon, -sin_lat * sin_lon, cos_lat])
    up = numpy.array([cos_lat * cos_lon, cos_lat * sin_lon, sin_lat])
    fixed = math.cos(elevation) * (math.sin(azimuth) * east + math.cos(azimuth) * north)
    fixed = fixed + math.sin(elevation) * up
    to_teme, _ = station_teme(station, observation.jd1, observation.jd2)
    return to_teme @ fixed


def topocentric(element_set, station, jd1, jd2):
    """Vector (km, TEME) from the station to the satellite of an element set at a UTC instant.

    Raises ValueError with SGP4's error code when the set cannot be propagated there.
    """
    error, position, _ = element_set.satrec.sgp4(jd1, jd2)
    if error != 0:
        raise ValueError(f"SGP4 error {error} for set of epoch {element_set.epoch:.5f}")
    _, site = station_teme(station, jd1, jd2)
    return numpy.array(position) - site


def unit(vector):
    """The vector divided by its length."""
    return vector / numpy.linalg.norm(vector)


def angle_between(a, b):
    """Angle (radians) between two vectors, accurate at any size."""
    return math.atan2(numpy.linalg.norm(numpy.cross(a, b)), numpy.dot(a, b))


def miss_of(element_set, observation, station):
    """The Miss of an element set's prediction at one observation.

    The residual is taken in the plane tangent to the sky at the predicted direction and split
    along the predicted track (divided by the sky rate: a time) and across it.
    """
    jd1, jd2 = observation.jd1, observation.jd2
    predicted = unit(topocentric(element_set, station, jd1, jd2))
    step = RATE_STEP_SECONDS / SECONDS_PER_DAY
    later = unit(topocentric(element_set, station, jd1, jd2 + step))
    earlier = unit(topocentric(element_set, station, jd1, jd2 - step))
    motion = (later - earlier) / (2 * RATE_STEP_SECONDS)  # per second
    motion = motion - numpy.dot(motion, predicted) * predicted
    rate = numpy.linalg.norm(motion)  # radians per second
    observed = observed_direction(observation, station)
    separation = angle_between(observed, predicted) * ARCSEC_PER_RADIAN
    if numpy.dot(observed, predicted) <= 0 or rate == 0:
        return Miss(separation, None, None)  # no tangent-plane split
    residual = observed / numpy.dot(observed, predicted) - predicted
    track = motion / rate
    along = numpy.dot(residual, track)
    cross = numpy.dot(residual, numpy.cross(predicted, track))
    return Miss(separation, along / rate, cross * ARCSEC_PER_RADIAN)


def misses(element_set, points, stations):
    """The Miss of each point, or the error text in place of the miss SGP4 cannot give."""
    results = []
    for point in points:
        try:
            results.append(miss_of(element_set, point, stations[point.station]))
        except ValueError as error:
            results.append(str(error))
    return results


def rms(values):
    """Root mean square of numbers; None when there are none."""
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else None


def separations(results):
    """The separations (arcsec) of the misses that SGP4 could give."""
    return [r.separation for r in results if not isinstance(r, str)]
