#!/usr/bin/python3
"""Tests of the judge's own pieces, against values worked out outside it.

The angle decodes are the worked examples of the IOD column rules and hand calculations; the
frame values are the ERFA-computed example of the observation-format notes (line 1 of station
4171 on 2020-03-16); the track split is checked on directions made from the set's own
prediction, so that it is exact.
"""

import math
import os
import sys
import unittest

import erfa
import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lines_against_points import choose_set  # noqa: E402
from observation_lines import (Station, group_passes, parse_iod_line,  # noqa: E402
                               read_element_sets)
from sky_directions import (ARCSEC_PER_RADIAN, miss_of, observed_direction,  # noqa: E402
                            topocentric, unit)

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "elsets")
LINE_4171 = "23908 96 029C   4171 E 20200316192205771 17 25 1216076+260652 37 S"
STATION_4171 = Station(math.radians(52.8344), math.radians(6.3785), 10.0)


def iod_line(columns_45_to_61, time="20081122112233444"):
    """An IOD line of object 12345 from station 0433 with the given columns 45-61."""
    return f"12345 98 123XYZ 0433 G {time} 56 {columns_45_to_61} 39"


def right_ascension_declination(vector):
    """Right ascension (0 to 360) and declination of a vector, degrees."""
    longitude, latitude = erfa.c2s(vector)
    return math.degrees(erfa.anp(longitude)), math.degrees(latitude)


class DecodeAngles(unittest.TestCase):
    def test_reads_every_angle_format_digit_by_digit(self):
        cases = [  # columns 45-61, first angle, second angle (degrees)
            ("14 1122334+112233", 170.6391667, 11.3758333),  # 11h22m33.4s, 11d22'33"
            ("25 1122   +1122  ", 170.5, 11.3666667),  # blank digits count as zeros
            ("35 11223  +112   ", 170.575, 11.2),
            ("75 1122334+112222", 170.6391667, 11.2222),
            ("75 1122334-112222", 170.6391667, -11.2222),
            ("40 1234530+451530", 123.7583333, 45.2583333),  # DDDMMSS, DDMMSS
            ("50 1234550+451550", 123.7583333, 45.2583333),  # DDDMMmm, DDMMmm
            ("60 1237583+452583", 123.7583, 45.2583),  # DDDdddd, DDdddd
        ]
        for columns, first, second in cases:
            observation = parse_iod_line(iod_line(columns), "test")
            self.assertAlmostEqual(math.degrees(observation.first), first, places=6, msg=columns)
            self.assertAlmostEqual(math.degrees(observation.second), second, places=6,
                                   msg=columns)

    def test_reads_the_time_with_unreported_digits_blank(self):
        for time, second in [("20081122112233444", 33.444), ("2008112211223344 ", 33.44),
                             ("20081122112233   ", 33.0)]:
            observation = parse_iod_line(iod_line("15 1122334+112233", time), "test")
            year, month, day, fields = erfa.d2dtf("UTC", 3, observation.jd1, observation.jd2)
            self.assertEqual((year, month, day, fields[0], fields[1]), (2008, 11, 22, 11, 22))
            self.assertAlmostEqual(fields[2] + fields[3] / 1000, second, places=9, msg=time)

    def test_passes_over_lines_without_a_position_and_names_a_bad_field(self):
        for line in ["", "# comment", "                2007 O 20081122",
                     "                2007 C 200811231130",
                     "12345 98 123XYZ 0433 G 20081122112233444 56                   S+070"]:
            self.assertIsNone(parse_iod_line(line, "test"), line)
        for columns in ["85 1122334+112233", "15 11x2334+112233", "15 1122334 112233"]:
            with self.assertRaisesRegex(ValueError, "^obs.iod:3: ", msg=columns):
                parse_iod_line(iod_line(columns), "obs.iod:3")
        with self.assertRaisesRegex(ValueError, "bad month"):
            parse_iod_line(iod_line("15 1122334+112233", "20081322112233444"), "obs.iod:4")


class ObservedDirection(unittest.TestCase):
    # Worked example: RA 184.0190, Dec +26.10867 of J2000 are RA 184.27393, Dec +25.99647 in
    # the mean equator and equinox of date and RA 184.26969, Dec +25.99833 true of date,
    # computed to 1e-5 degrees (0.036").
    TOLERANCE = 0.05 / 3600  # degrees: the example's rounding

    def test_brings_j2000_to_teme_by_the_equation_of_the_equinoxes(self):
        observation = parse_iod_line(LINE_4171, "test")
        teme = observed_direction(observation, STATION_4171)
        right_ascension, declination = right_ascension_declination(teme)
        # Apparent sidereal time minus mean: the TEME right ascension is the true one minus it.
        equinoxes = math.degrees(erfa.gst94(observation.jd1, observation.jd2)
                                 - erfa.gmst82(observation.jd1, observation.jd2))
        self.assertAlmostEqual(right_ascension + equinoxes, 184.26969, delta=self.TOLERANCE)
        self.assertAlmostEqual(declination, 25.99833, delta=self.TOLERANCE)

    def test_reads_epoch_code_0_as_the_mean_equinox_of_date(self):
        j2000 = observed_direction(parse_iod_line(LINE_4171, "test"), STATION_4171)
        of_date = parse_iod_line(LINE_4171[:45] + "0" + LINE_4171[46:], "test")
        of_date.first, of_date.second = math.radians(184.27393), math.radians(25.99647)
        apart = math.degrees(math.acos(min(1.0, numpy.dot(
            j2000, observed_direction(of_date, STATION_4171)))))
        self.assertLess(apart, 2 * self.TOLERANCE)


class MissOf(unittest.TestCase):
    def setUp(self):
        # A low orbit seen from station 2675: its published set and the time of its first point.
        self.element_set = read_element_sets(os.path.join(DATA, "09415.tle"))[0]
        self.station = Station(math.radians(52.1358), math.radians(-2.3264), 70.0)
        self.observation = parse_iod_line(
            "09415 76 091A   2675 G 20090617230605970 17 25 1313620+564250 57", "test")

    def observe(self, direction):
        """The observation moved to a TEME direction, written back as J2000 (epoch code 5)."""
        jd1, jd2 = self.observation.jd1, self.observation.jd2
        tt1, tt2 = erfa.taitt(*erfa.utctai(jd1, jd2))
        true_of_date = erfa.rz(-erfa.eqeq94(tt1, tt2), numpy.identity(3)) @ direction
        self.observation.first, self.observation.second = erfa.c2s(
            erfa.pnm80(tt1, tt2).T @ true_of_date)

    def predicted(self, seconds):
        """Unit TEME direction the set predicts this many seconds after the observation."""
        return unit(topocentric(self.element_set, self.station, self.observation.jd1,
                                self.observation.jd2 + seconds / 86400))

    def test_splits_a_miss_along_and_across_the_track(self):
        now, later = self.predicted(0), self.predicted(0.01)
        track = unit(later - now)
        side = numpy.cross(now, track)
        offset = 20 / ARCSEC_PER_RADIAN
        cases = [  # direction observed, separation ", along s, cross "
            (now, 0.0, 0.0, 0.0),
            (self.predicted(0.5), None, 0.5, 0.0),
            (unit(now + offset * side), 20.0, 0.0, 20.0),
            (unit(now - offset * side), 20.0, 0.0, -20.0),
        ]
        for direction, separation, along, cross in cases:
            self.observe(direction)
            miss = miss_of(self.element_set, self.observation, self.station)
            if separation is not None:
                self.assertAlmostEqual(miss.separation, separation, delta=0.01)
            self.assertAlmostEqual(miss.along, along, delta=0.001)  # s: the track's bend
            self.assertAlmostEqual(miss.cross, cross, delta=0.2)  # ": over half a second

    def test_gives_no_split_for_a_direction_on_the_far_side(self):
        self.observe(-self.predicted(0))
        miss = miss_of(self.element_set, self.observation, self.station)
        self.assertAlmostEqual(miss.separation, 180 * 3600, delta=0.01)
        self.assertIsNone(miss.along)


class Passes(unittest.TestCase):
    def test_splits_at_gaps_over_30_minutes_and_by_station(self):
        lines = [("0433", "20081122110000000"), ("0433", "20081122112900000"),
                 ("2018", "20081122113000000"), ("0433", "20081122115800000"),
                 ("0433", "20081122122900000")]  # 29, 29, then 31 minutes apart at 0433
        points = [parse_iod_line(iod_line("15 1122334+112233", t).replace("0433", s, 1), "x")
                  for s, t in lines]
        sizes = [(p[0].station, len(p)) for p in group_passes(points)]
        self.assertEqual(sizes, [("0433", 3), ("2018", 1), ("0433", 1)])


class ChooseSet(unittest.TestCase):
    def test_takes_the_nearest_own_set_or_a_lone_set_of_any_number(self):
        sets = read_element_sets(os.path.join(DATA, "09415.tle"))  # epochs 09168.9, 09178.1
        lone = read_element_sets(os.path.join(DATA, "05204.tle"))
        first = parse_iod_line(iod_line("15 1122334+112233", "20090617230605970"), "x")
        second = parse_iod_line(iod_line("15 1122334+112233", "20090627035000000"), "x")
        self.assertIs(choose_set(sets, "09415", [first]), sets[0])
        self.assertIs(choose_set(sets, "09415", [second]), sets[1])
        self.assertIs(choose_set(lone, "12345", [first]), lone[0])
        self.assertIsNone(choose_set(sets, "12345", [first]))


if __name__ == "__main__":
    unittest.main()
