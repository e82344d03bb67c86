#include "observations/frames.h"
#include "orbit/errors.h"

#include <cmath>
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr double ARCSEC = 1.0 / 3600; // degrees

Measurement RaDec(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute,
                  double second, double ra, double dec, int16_t epochCode) {
    Measurement m;
    m.year = year;
    m.month = month;
    m.day = day;
    m.hour = hour;
    m.minute = minute;
    m.second = second;
    m.angle1 = ra;
    m.angle2 = dec;
    m.epochCode = epochCode;
    return m;
}

// Angle between two directions, degrees.
double Separation(const Direction& a, const Direction& b) {
    return eraSeps(a.rightAscension * ERFA_DD2R, a.declination * ERFA_DD2R,
                   b.rightAscension * ERFA_DD2R, b.declination * ERFA_DD2R) *
           ERFA_DR2D;
}

// TT of the measurement's UTC as a two-part Julian date, and that UTC.
struct Instant {
    double utc1, utc2, tt1, tt2;
};

Instant InstantOf(const Measurement& m) {
    Instant t{};
    double tai1, tai2;
    EXPECT_GE(eraDtf2d("UTC", m.year, m.month, m.day, m.hour, m.minute, m.second, &t.utc1, &t.utc2),
              0);
    EXPECT_GE(eraUtctai(t.utc1, t.utc2, &tai1, &tai2), 0);
    EXPECT_EQ(eraTaitt(tai1, tai2, &t.tt1, &t.tt2), 0);
    return t;
}

// A direction through `matrix` to true of date, then RA less `ee` (radians).
Direction Rotated(double matrix[3][3], double ee, double ra, double dec) {
    double v[3], w[3], raOfDate, decOfDate;
    eraS2c(ra * ERFA_DD2R, dec * ERFA_DD2R, v);
    eraRxp(matrix, v, w);
    eraC2s(w, &raOfDate, &decOfDate);
    return {eraAnp(raOfDate - ee) * ERFA_DR2D, decOfDate * ERFA_DR2D};
}

// TEME of date by the other chain ERFA offers: IAU 2006 precession with IAU 2000A nutation
// from the GCRS (frame bias included) and the matching equation of the equinoxes, GAST - GMST
// (the UT1 argument is UTC, which changes it by far less than a microarcsecond).
Direction TemeByIau2006(const Measurement& m, double ra2000, double dec2000) {
    const Instant t = InstantOf(m);
    double matrix[3][3];
    eraPnm06a(t.tt1, t.tt2, matrix);
    const double ee =
        eraGst06a(t.utc1, t.utc2, t.tt1, t.tt2) - eraGmst06(t.utc1, t.utc2, t.tt1, t.tt2);
    return Rotated(matrix, ee, ra2000, dec2000);
}

// TEME of date by ERFA's IAU 1976/1980 routines at the very instant of the measurement.
Direction TemeByIau1980(const Measurement& m, double ra2000, double dec2000) {
    const Instant t = InstantOf(m);
    double matrix[3][3];
    eraPnm80(t.tt1, t.tt2, matrix);
    return Rotated(matrix, eraEqeq94(t.tt1, t.tt2), ra2000, dec2000);
}

TEST(ToTemeOfDate, AgreesWithErfaForJ2000) {
    // Against the same models at the instant itself: the matrix is evaluated once for an
    // interval of 86 s, within 0.0001" (0.001" allowed).
    const double sameModels = 0.001 * ARCSEC;
    // The IAU 1976/1980 models used and IAU 2006/2000A with its frame bias drift apart as the
    // date leaves 2000: 0.04" in 1990, 0.06" in 2020, 0.09" in 2031 on these directions.
    const double newerModels = 0.15 * ARCSEC;
    const Measurement dates[] = {
        RaDec(1990, 1, 1, 0, 0, 0, 0, 0, 5), RaDec(2004, 5, 6, 1, 26, 14.27, 0, 0, 5),
        RaDec(2020, 3, 16, 19, 22, 5.771, 0, 0, 5),
        RaDec(2031, 7, 1, 12, 0, 0, 0, 0, 5)}; // past the leap-second table: accepted
    const Direction directions[] = {
        {0, 0}, {184.019, 26.10867}, {359.99, -45}, {90, 89.9}, {270, -89.5}};
    for (const Measurement& date : dates)
        for (const Direction& d : directions) {
            Measurement m = date;
            m.angle1 = d.rightAscension;
            m.angle2 = d.declination;
            const Direction got = ToTemeOfDate(m);
            EXPECT_LT(Separation(got, TemeByIau1980(m, d.rightAscension, d.declination)),
                      sameModels)
                << date.year << " " << d.rightAscension << " " << d.declination;
            EXPECT_LT(Separation(got, TemeByIau2006(m, d.rightAscension, d.declination)),
                      newerModels)
                << date.year << " " << d.rightAscension << " " << d.declination;
            EXPECT_GE(got.rightAscension, 0);
            EXPECT_LT(got.rightAscension, 360);
        }
}

// The worked example of the formats reference: the first 4171 line, RA 184.0190 Dec +26.10867
// (J2000) is 184.27393 +25.99647 mean of date and 184.26969 +25.99833 true of date; its
// equation of the equinoxes is -1.03 s of time, -15.5", so TEME adds 15.5" to the true RA.
constexpr double MEAN_RA = 184.27393, MEAN_DEC = 25.99647;
constexpr double TEME_RA = 184.26969 + 15.5 * ARCSEC, TEME_DEC = 25.99833;
// The values are given to 0.00001 degrees (half of that rounding) and EE to 0.1" (0.05").
constexpr double ROUNDING = 0.5e-5 + 0.05 * ARCSEC; // degrees

TEST(ToTemeOfDate, ReproducesTheWorkedExample) {
    const Direction got = ToTemeOfDate(RaDec(2020, 3, 16, 19, 22, 5.771, 184.019, 26.10867, 5));
    EXPECT_NEAR(got.rightAscension, TEME_RA, ROUNDING);
    EXPECT_NEAR(got.declination, TEME_DEC, ROUNDING);
}

TEST(ToTemeOfDate, TakesALineOfDateAsMeanOfDate) {
    const Measurement ofDate = RaDec(2020, 3, 16, 19, 22, 5.771, MEAN_RA, MEAN_DEC, 0);
    const Direction got = ToTemeOfDate(ofDate);
    EXPECT_NEAR(got.rightAscension, TEME_RA, 2 * ROUNDING); // two rounded inputs
    EXPECT_NEAR(got.declination, TEME_DEC, 2 * ROUNDING);
    const Direction mean = FromTemeOfDate({TEME_RA, TEME_DEC}, ofDate);
    EXPECT_NEAR(mean.rightAscension, MEAN_RA, 2 * ROUNDING);
    EXPECT_NEAR(mean.declination, MEAN_DEC, 2 * ROUNDING);
}

TEST(ToTemeOfDate, ConvertsB1950AsFk4) {
    // The RDE line 7704401 of 2003-09-04 01:55:19.00, RA 21h23m17s Dec +76 52'45" (B1950).
    // Its J2000 place by plain IAU 1976 precession from B1950.0 differs from the FK4 to FK5
    // conversion by the E-terms and the FK4 equinox correction: under 1" (0.46" in the formats
    // reference for one position, 0.65" here); both then go to TEME.
    const double ra1950 = 15 * (21 + 23 / 60.0 + 17 / 3600.0),
                 dec1950 = 76 + 52 / 60.0 + 45 / 3600.0;
    const Measurement m = RaDec(2003, 9, 4, 1, 55, 19.0, ra1950, dec1950, 4);
    double b1, b2, precession[3][3], v[3], w[3], ra2000, dec2000;
    eraEpb2jd(1950.0, &b1, &b2);
    eraPmat76(b1, b2, precession);
    eraS2c(ra1950 * ERFA_DD2R, dec1950 * ERFA_DD2R, v);
    eraTrxp(precession, v, w);
    eraC2s(w, &ra2000, &dec2000);
    const Direction want = TemeByIau2006(m, eraAnp(ra2000) * ERFA_DR2D, dec2000 * ERFA_DR2D);
    const Direction got = ToTemeOfDate(m);
    EXPECT_LT(Separation(got, want), 1.0 * ARCSEC);
    // The precession from 1950 to 2003 alone is about 0.7 degrees: the code was not ignored.
    EXPECT_GT(Separation(got, {ra1950, dec1950}), 0.2);
}

TEST(ToTemeOfDate, PrecessesFromTheEquinoxOfEachCode) {
    // Expected: ERFA's IAU 1976 Euler angles from the equinox straight to the date, then IAU
    // 1980 nutation and the equation of the equinoxes; the code goes through J2000.0 instead.
    struct Case {
        int16_t code;
        double epoch;
        bool besselian;
    };
    const Case cases[] = {{1, 1855, true}, {2, 1875, true}, {3, 1900, true}, {6, 2050, false}};
    // The two routes through IAU 1976 precession differ by about 0.02 mas here; 0.001" also
    // covers the 86-s interval of the frame matrix.
    const double tolerance = 0.001 * ARCSEC;
    for (const Case& c : cases) {
        const Measurement m = RaDec(2004, 5, 6, 1, 26, 14.27, 150.5, 35.25, c.code);
        const Instant t = InstantOf(m);
        double e1, e2, zeta, z, theta, precession[3][3], nutation[3][3], matrix[3][3];
        if (c.besselian)
            eraEpb2jd(c.epoch, &e1, &e2);
        else
            eraEpj2jd(c.epoch, &e1, &e2);
        eraPrec76(e1, e2, t.tt1, t.tt2, &zeta, &z, &theta);
        eraIr(precession);
        eraRz(-zeta, precession);
        eraRy(theta, precession);
        eraRz(-z, precession);
        eraNutm80(t.tt1, t.tt2, nutation);
        eraRxr(nutation, precession, matrix);
        const Direction want = Rotated(matrix, eraEqeq94(t.tt1, t.tt2), m.angle1, m.angle2);
        EXPECT_LT(Separation(ToTemeOfDate(m), want), tolerance) << c.code;
    }
}

TEST(FromTemeOfDate, UndoesToTemeOfDateForEveryEpochCode) {
    // The FK4 pair eraFk45z / eraFk54z undo each other to about 0.02 mas (the E-terms are
    // removed and added by an approximation); the matrices are orthogonal to rounding.
    const double tolerance = 1e-4 * ARCSEC;
    for (int16_t code = 0; code <= 6; ++code) {
        const Measurement m = RaDec(2010, 6, 30, 23, 59, 59.5, 123.456, -12.345, code);
        const Direction teme = ToTemeOfDate(m);
        const Direction back = FromTemeOfDate(teme, m);
        EXPECT_LT(Separation(back, {m.angle1, m.angle2}), tolerance) << code;
        if (code != 0) {
            EXPECT_GT(Separation(teme, {m.angle1, m.angle2}), 0.01) << code; // precessed
        }
    }
}

TEST(ToTemeOfDate, GivesTheSameWhateverWasConvertedBefore) {
    // The per-thread matrix must not make a result depend on the order of the calls (the fit's
    // output must not depend on how passes are shared among threads).
    const Measurement m = RaDec(2020, 3, 16, 19, 22, 5.771, 184.019, 26.10867, 5);
    const Measurement sameInterval = RaDec(2020, 3, 16, 19, 22, 30.0, 10, 10, 5);
    const Measurement otherDay = RaDec(2021, 1, 1, 0, 0, 0, 10, 10, 5);
    const Measurement otherCode = RaDec(2020, 3, 16, 19, 22, 5.771, 10, 10, 6);
    std::ignore = ToTemeOfDate(otherDay);
    const Direction first = ToTemeOfDate(m);
    for (const Measurement& before : {sameInterval, otherDay, otherCode}) {
        std::ignore = ToTemeOfDate(before);
        const Direction again = ToTemeOfDate(m);
        EXPECT_EQ(again.rightAscension, first.rightAscension);
        EXPECT_EQ(again.declination, first.declination);
    }
}

TEST(ToTemeOfDate, PassesAzimuthAndElevationThrough) {
    Measurement m = RaDec(2020, 3, 16, 19, 22, 5.771, 123.25, 45.5, -1);
    m.kind = AngleKind::AzimuthElevation;
    const Direction got = ToTemeOfDate(m);
    EXPECT_EQ(got.rightAscension, 123.25);
    EXPECT_EQ(got.declination, 45.5);
}

TEST(ToTemeOfDate, RaisesFiveForWhatNoReaderGives) {
    const Measurement cases[] = {RaDec(2020, 3, 16, 19, 22, 5.771, 1, 1, 7),
                                 RaDec(2020, 13, 16, 19, 22, 5.771, 1, 1, 5),
                                 RaDec(2020, 3, 16, 25, 22, 5.771, 1, 1, 5)};
    for (const Measurement& m : cases) {
        try {
            std::ignore = ToTemeOfDate(m);
            ADD_FAILURE() << "no error for month " << m.month << " code " << m.epochCode;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number, ERR_INVALID_ARGUMENT);
        }
    }
}

} // namespace
