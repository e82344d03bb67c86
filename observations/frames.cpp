#include "observations/frames.h"

#include "orbit/errors.h"

#include <cmath>
#include <cstdint>
#include <erfa.h>
#include <erfam.h>

namespace {

// A two-part Julian date in TT.
struct TerrestrialTime {
    double part1 = 0;
    double part2 = 0;
};

// TT of the measurement's UTC, through TAI. ERFA's status 1 ("dubious year": a date before
// UTC began or past the end of its leap-second table) is accepted: the offset it gives is the
// best known. Raises 5 on a date or time ERFA rejects.
TerrestrialTime TerrestrialTimeOf(const Measurement& m) {
    double utc1 = 0, utc2 = 0, tai1 = 0, tai2 = 0;
    TerrestrialTime tt;
    if (eraDtf2d("UTC", m.year, m.month, m.day, m.hour, m.minute, m.second, &utc1, &utc2) < 0 ||
        eraUtctai(utc1, utc2, &tai1, &tai2) < 0 || eraTaitt(tai1, tai2, &tt.part1, &tt.part2) != 0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    return tt;
}

// The matrix from the mean equator and equinox of J2000.0 to that of the epoch code's
// equinox; the Besselian years are the chart epochs before the Julian convention (1984).
// Codes 4 (FK4, handled by eraFk45z) and 0 (of date) do not come here.
void J2000ToMeanOfEquinox(int16_t epochCode, double matrix[3][3]) {
    double jd1 = 0, jd2 = 0;
    switch (epochCode) {
    case 1:
        eraEpb2jd(1855.0, &jd1, &jd2);
        break;
    case 2:
        eraEpb2jd(1875.0, &jd1, &jd2);
        break;
    case 3:
        eraEpb2jd(1900.0, &jd1, &jd2);
        break;
    case 5:
        eraIr(matrix);
        return;
    case 6:
        eraEpj2jd(2050.0, &jd1, &jd2);
        break;
    default:
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    }
    eraPmat76(jd1, jd2, matrix);
}

// The matrix from the equinox of the epoch code to the true equator and equinox of date at
// `tt`, for every code but 4.
void ToTrueOfDate(int16_t epochCode, const TerrestrialTime& tt, double matrix[3][3]) {
    if (epochCode == 0) {
        eraNutm80(tt.part1, tt.part2, matrix);
        return;
    }
    double toEquinox[3][3], fromEquinox[3][3], precessionNutation[3][3];
    J2000ToMeanOfEquinox(epochCode, toEquinox);
    eraTr(toEquinox, fromEquinox);
    eraPnm80(tt.part1, tt.part2, precessionNutation);
    eraRxr(precessionNutation, fromEquinox, matrix);
}

// The frame matrices change so slowly (precession 50" a year, the fastest nutation term about
// 0.1" a day) that one evaluation serves an interval of INTERVAL_DAYS: at its middle they are
// within 0.001" of their value at any instant of it. Each thread keeps the last matrices it
// made, one slot for each of CACHED_INTERVALS consecutive intervals, so that a pass whose
// points lie in a few neighbouring intervals (or passes that take turns) reuses them; the
// value depends only on the instant and the code, never on what came before.
constexpr double INTERVAL_DAYS = 0.001;
constexpr int64_t CACHED_INTERVALS = 16;

// The matrix from the equinox of the epoch code (0, 1, 2, 3, 5, 6) to TEME of date.
struct TemeMatrix {
    int64_t interval = 0;   // number of the INTERVAL_DAYS interval since J2000.0 (TT)
    int16_t epochCode = -1; // -1: none made yet
    double matrix[3][3] = {};
};

// The matrix for `epochCode` at the middle of the interval holding `tt`: the rotation to true
// of date, then RA(TEME) = RA(true) - EE, since GAST = GMST + EE and the hour angle is the
// same in both frames.
TemeMatrix& TemeMatrixAt(int16_t epochCode, const TerrestrialTime& tt) {
    thread_local TemeMatrix slots[CACHED_INTERVALS];
    const double days = (tt.part1 - ERFA_DJ00) + tt.part2;
    const auto interval = static_cast<int64_t>(std::floor(days / INTERVAL_DAYS));
    TemeMatrix& last = slots[((interval % CACHED_INTERVALS) + CACHED_INTERVALS) % CACHED_INTERVALS];
    if (last.epochCode == epochCode && last.interval == interval)
        return last;
    const TerrestrialTime middle{ERFA_DJ00, (static_cast<double>(interval) + 0.5) * INTERVAL_DAYS};
    double trueOfDate[3][3];
    ToTrueOfDate(epochCode, middle, trueOfDate);
    double equinoxes[3][3];
    eraIr(equinoxes);
    eraRz(eraEqeq94(middle.part1, middle.part2), equinoxes);
    eraRxr(equinoxes, trueOfDate, last.matrix);
    last.interval = interval;
    last.epochCode = epochCode;
    return last;
}

// Besselian epoch of `tt`, the epoch of observation eraFk45z and eraFk54z take.
double BesselianEpoch(const TerrestrialTime& tt) {
    return eraEpb(tt.part1, tt.part2);
}

Direction DirectionOf(double vector[3]) {
    double rightAscension = 0, declination = 0;
    eraC2s(vector, &rightAscension, &declination);
    return {eraAnp(rightAscension) * ERFA_DR2D, declination * ERFA_DR2D};
}

} // namespace

Direction ToTemeOfDate(const Measurement& m) {
    if (m.kind == AngleKind::AzimuthElevation)
        return {m.angle1, m.angle2};
    const TerrestrialTime tt = TerrestrialTimeOf(m);
    double rightAscension = m.angle1 * ERFA_DD2R, declination = m.angle2 * ERFA_DD2R;
    int16_t fromCode = m.epochCode;
    if (fromCode == 4) {
        double ra2000 = 0, dec2000 = 0;
        eraFk45z(rightAscension, declination, BesselianEpoch(tt), &ra2000, &dec2000);
        rightAscension = ra2000;
        declination = dec2000;
        fromCode = 5;
    }
    double vector[3], teme[3];
    eraS2c(rightAscension, declination, vector);
    eraRxp(TemeMatrixAt(fromCode, tt).matrix, vector, teme);
    return DirectionOf(teme);
}

Direction FromTemeOfDate(const Direction& teme, const Measurement& m) {
    if (m.kind == AngleKind::AzimuthElevation)
        return teme;
    const TerrestrialTime tt = TerrestrialTimeOf(m);
    double vector[3], equinox[3];
    eraS2c(teme.rightAscension * ERFA_DD2R, teme.declination * ERFA_DD2R, vector);
    eraTrxp(TemeMatrixAt(m.epochCode == 4 ? 5 : m.epochCode, tt).matrix, vector, equinox);
    if (m.epochCode != 4)
        return DirectionOf(equinox);
    double ra2000 = 0, dec2000 = 0, ra1950 = 0, dec1950 = 0, raRate = 0, decRate = 0;
    eraC2s(equinox, &ra2000, &dec2000);
    // The proper motion eraFk54z returns is the fictitious one of FK4: not wanted here.
    eraFk54z(ra2000, dec2000, BesselianEpoch(tt), &ra1950, &dec1950, &raRate, &decRate);
    return {eraAnp(ra1950) * ERFA_DR2D, dec1950 * ERFA_DR2D};
}
