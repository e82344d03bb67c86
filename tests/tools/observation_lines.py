"""Readers for the judge: IOD observation lines, station lists and element-set files.

Written from the column rules of the formats, independently of the program's own readers, so
that the judge does not share their faults.
"""

import math
from dataclasses import dataclass

import erfa
from sgp4.api import Satrec

PASS_GAP_MINUTES = 30.0  # a gap longer than this between two points starts a new pass


@dataclass
class Observation:
    """One IOD line with a position."""

    object: str  # catalogue number, five digits
    station: str  # four digits
    jd1: float  # UTC instant as a two-part Julian date
    jd2: float
    angle_format: int  # IOD column 45: 1-3 and 7 RA/Dec, 4-6 Az/El
    epoch_code: int  # IOD column 46: equinox of the RA/Dec (0 = of date)
    first: float  # right ascension or azimuth, radians
    second: float  # declination or elevation, radians
    source: str  # "FILE:LINE", for messages


@dataclass
class Station:
    """One entry of a station list."""

    latitude: float  # geodetic, radians, north positive
    longitude: float  # radians, east positive
    height: float  # metres above the ellipsoid (the list gives them above sea level)


@dataclass
class ElementSet:
    """A name line (may be empty) and the two lines of one published or fitted element set."""

    name: str
    line1: str
    line2: str
    satrec: Satrec

    @property
    def number(self):
        """Catalogue number of the set, five characters as written."""
        return self.line1[2:7]

    @property
    def epoch(self):
        """Epoch as a single Julian date (UTC)."""
        return self.satrec.jdsatepoch + self.satrec.jdsatepochF


def digits(text):
    """Integer of a fixed-column field whose blank digits (unreported precision) count as 0."""
    return int(text.replace(" ", "0"))


def decode_angles(angle_format, first, sign, second):
    """Right ascension or azimuth and declination or elevation (radians) of IOD columns 48-61.

    first is columns 48-54, sign column 55, second columns 56-61, as written.
    """
    if angle_format in (1, 7):  # HHMMSSs
        hours = digits(first[0:2]) + digits(first[2:4]) / 60 + digits(first[4:7]) / 36000
        one = math.radians(15 * hours)
    elif angle_format in (2, 3):  # HHMMmmm
        one = math.radians(15 * (digits(first[0:2]) + digits(first[2:7]) / 60000))
    elif angle_format == 4:  # DDDMMSS
        one = math.radians(digits(first[0:3]) + digits(first[3:5]) / 60 + digits(first[5:7]) / 3600)
    elif angle_format == 5:  # DDDMMmm
        one = math.radians(digits(first[0:3]) + digits(first[3:7]) / 6000)
    elif angle_format == 6:  # DDDdddd
        one = math.radians(digits(first[0:7]) / 10000)
    else:
        raise ValueError(f"angle format {angle_format} is not 1 to 7")
    if angle_format in (1, 4):  # DDMMSS
        two = digits(second[0:2]) + digits(second[2:4]) / 60 + digits(second[4:6]) / 3600
    elif angle_format in (2, 5):  # DDMMmm
        two = digits(second[0:2]) + digits(second[2:6]) / 6000
    else:  # DDdddd
        two = digits(second[0:6]) / 10000
    if sign not in "+-":
        raise ValueError(f'sign "{sign}" of the second angle is not + or -')
    return one, math.radians(-two if sign == "-" else two)


def parse_iod_line(line, source):
    """The Observation of one IOD line, or None for a line without a position.

    Raises ValueError naming the field when a field holds something else than digits.
    """
    if not line.strip() or line.startswith("#") or len(line) < 45:
        return None
    if line[21] in "CO" or line[44] == " " or not line[47:61].strip():
        return None  # station status or brightness-only line
    try:
        seconds = digits(line[35:37]) + digits(line[37:40]) / 1000
        jd1, jd2 = erfa.dtf2d(
            "UTC",
            digits(line[23:27]),
            digits(line[27:29]),
            digits(line[29:31]),
            digits(line[31:33]),
            digits(line[33:35]),
            seconds,
        )
        angle_format = digits(line[44])
        epoch_code = digits(line[45])
        first, second = decode_angles(angle_format, line[47:54], line[54], line[55:61])
    except (ValueError, erfa.ErfaError) as error:
        raise ValueError(f"{source}: not an IOD line with a position: {error}") from None
    return Observation(
        object=line[0:5],
        station=line[16:20],
        jd1=float(jd1),
        jd2=float(jd2),
        angle_format=angle_format,
        epoch_code=epoch_code,
        first=first,
        second=second,
        source=source,
    )


def read_iod(path):
    """Every Observation of an IOD file, sorted by time; identical lines count once."""
    observations = {}
    with open(path, encoding="ascii", errors="replace") as file:
        for number, line in enumerate(file, start=1):
            text = line.rstrip("\r\n")
            observation = parse_iod_line(text, f"{path}:{number}")
            if observation is not None:
                observations.setdefault(text, observation)
    return sorted(observations.values(), key=lambda o: (o.jd1 + o.jd2, o.station))


def read_sites(path):
    """Stations of a station list by number: "NNNN ID latitude longitude elevation name".

    Comment lines and lines not starting with a four-digit number are skipped; the first
    entry of a number listed twice is kept.
    """
    stations = {}
    with open(path, encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file, start=1):
            fields = line.split()
            if len(fields) < 5 or len(fields[0]) != 4 or not fields[0].isdigit():
                continue
            try:
                latitude, longitude, height = (float(f) for f in fields[2:5])
            except ValueError:
                raise ValueError(f"{path}:{number}: station line without numbers") from None
            stations.setdefault(
                fields[0], Station(math.radians(latitude), math.radians(longitude), height)
            )
    return stations


def read_element_sets(path):
    """Every element set of a file of name lines and line pairs, in file order.

    Lines starting with "#" are comments; a line before a "1 " line that is neither a
    comment nor an element line is the set's name.
    """
    with open(path, encoding="ascii", errors="replace") as file:
        lines = [line.rstrip("\r\n") for line in file if not line.startswith("#")]
    sets = []
    for index, line in enumerate(lines[:-1]):
        following = lines[index + 1]
        if not (line.startswith("1 ") and following.startswith("2 ")):
            continue
        name = ""
        if index > 0 and not lines[index - 1].startswith(("1 ", "2 ")):
            name = lines[index - 1].strip()
        sets.append(ElementSet(name, line, following, Satrec.twoline2rv(line, following)))
    return sets


def group_passes(observations):
    """The observations split into passes: one object and station, gaps up to 30 minutes.

    Passes are returned in the order of their first points, each sorted by time.
    """
    passes = {}
    finished = []
    for observation in sorted(observations, key=lambda o: o.jd1 + o.jd2):
        key = (observation.object, observation.station)
        current = passes.get(key)
        time = observation.jd1 + observation.jd2
        if current and (time - (current[-1].jd1 + current[-1].jd2)) * 1440 > PASS_GAP_MINUTES:
            finished.append(current)
            current = None
        if current is None:
            current = passes[key] = []
        current.append(observation)
    finished.extend(passes.values())
    return sorted(finished, key=lambda p: p[0].jd1 + p[0].jd2)


def iso_time(jd1, jd2):
    """UTC instant as ISO 8601 to the millisecond, as the program's JSON writes it."""
    year, month, day, (hour, minute, second, millisecond) = erfa.d2dtf("UTC", 3, jd1, jd2)
    return (
        f"{year:04d}-{month:02d}-{day:02d}T{hour:02d}:{minute:02d}:{second:02d}"
        f".{millisecond:03d}Z"
    )


def pass_start(points):
    """Julian date of the first point of a pass."""
    return points[0].jd1 + points[0].jd2


def pass_middle(points):
    """Julian date halfway between the first and last points of a pass."""
    return (pass_start(points) + points[-1].jd1 + points[-1].jd2) / 2


def set_before(sets, time):
    """The set of latest epoch not after time, else the set nearest to it; None if no sets."""
    earlier = [s for s in sets if s.epoch <= time]
    if earlier:
        return max(earlier, key=lambda s: s.epoch)
    return min(sets, key=lambda s: abs(s.epoch - time), default=None)


def set_nearest(sets, time):
    """The set whose epoch is nearest to time; None if no sets."""
    return min(sets, key=lambda s: abs(s.epoch - time), default=None)


def sets_of(sets, number):
    """The sets of one catalogue number."""
    return [s for s in sets if s.number == number]
