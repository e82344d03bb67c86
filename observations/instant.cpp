/*
 * Gives measurement times as split Julian dates and as signed minutes from one fixed origin.
 */
#include "observations/instant.h"

#include "orbit/units.h"

namespace {

// Half a day before the standard J2000.0 epoch (noon), so noon that day counts as 720 minutes.
const JulianInstant J2000{2451544, 0.5}; // 2000 January 1 0h

} // namespace

JulianInstant InstantOf(const Measurement& m) {
    return JulianDate(m.year, m.month, m.day + HmsToDayFraction(m.hour, m.minute, m.second));
}

double MinutesBetween(const JulianInstant& from, const JulianInstant& to) {
    return ((to.julianDayNumber - from.julianDayNumber) + (to.dayFraction - from.dayFraction)) *
           MINUTES_PER_DAY;
}

double MinutesOf(const Measurement& m) {
    return MinutesBetween(J2000, InstantOf(m));
}
