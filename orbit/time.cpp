#include "orbit/time.h"

// Placeholder until the time routines land.
JulianInstant JulianDate(int16_t, int16_t, double) { return {}; }
double HmsToDayFraction(int16_t, int16_t, double) { return 0; }
double HmsToDegrees(int16_t, int16_t, double) { return 0; }
HoursMinutesSeconds GreenwichSiderealTime(int32_t, double) { return {}; }
