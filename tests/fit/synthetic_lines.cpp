/*
 * Writes an observation line from a known orbit, so that what a reader makes of it can be held
 * against the truth. The time is rounded first and the orbit observed from it, then the angles are
 * turned to J2000, rounded to whole units and cut into the line's digits.
 */
#include "synthetic_lines.h"

#include "observations/frames.h"
#include "orbit/time.h"

#include <cmath>
#include <cstdio>

namespace {

const double LATITUDE = 39.7392, LONGITUDE = -104.9903, ALTITUDE = 1655;

} // namespace

std::string IodLineOf(const TrueOrbit& orbit, int object, double seconds) {
    // Rounding once, before the split, lets 59.9996 s carry into the minute. For 90.5 seconds the
    // total is 43290500, giving hour 12, minute 1 and 30500 ms.
    const long long totalMilliseconds = std::llround((12 * 3600 + seconds) * 1000);
    Measurement m;
    m.year = 2024;
    m.month = 3;
    m.day = 15;
    m.hour = static_cast<int16_t>(totalMilliseconds / 3600000);
    m.minute = static_cast<int16_t>(totalMilliseconds / 60000 % 60);
    m.second = static_cast<double>(totalMilliseconds % 60000) / 1000;
    m.epochCode = 5;
    const JulianInstant instant =
        JulianDate(m.year, m.month, m.day + HmsToDayFraction(m.hour, m.minute, m.second));
    const Observation seen = Observe(orbit, seconds / 60, instant.julianDayNumber,
                                     instant.dayFraction, LATITUDE, LONGITUDE, ALTITUDE, 0);
    const Direction j2000 =
        FromTemeOfDate({seen.azimuthOrRightAscension, seen.elevationOrDeclination}, m);
    // The remainder turns a value rounded up to 24 h into 0 h. 187.5 degrees gives 450000 tenths,
    // written 12, 30, 000.
    const long long raTenths = std::llround(j2000.rightAscension / 15 * 36000) % (24 * 36000);
    // The sign is written apart from the digits, so -0.5 degrees keeps its minus before 00 30 00.
    const long long decSeconds = std::llround(std::fabs(j2000.declination) * 3600);
    char line[128];
    std::snprintf(
        line, sizeof line,
        "%05d 24 001A   0001 E 20240315%02d%02d%05lld 17 15 %02lld%02lld%03lld%c%02lld%02lld"
        "%02lld 18\n",
        object, m.hour, m.minute, totalMilliseconds % 60000, raTenths / 36000, raTenths / 600 % 60,
        raTenths % 600, j2000.declination < 0 ? '-' : '+', decSeconds / 3600, decSeconds / 60 % 60,
        decSeconds % 60);
    return line;
}
