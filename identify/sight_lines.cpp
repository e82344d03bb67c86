/*
 * Turns a pass's measurements into lines in space, one each and in the same order, and times a
 * line from an element set's epoch for the screens and the track score.
 */
#include "identify/sight_lines.h"

#include "fit/fit_pass.h"
#include "orbit/reduction.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

std::vector<SightLine> SightLinesOf(const Pass& pass) {
    std::vector<SightLine> lines;
    lines.reserve(pass.measurements.size());
    for (const Measurement& m : pass.measurements) {
        const Observation observation = ObservationOf(m, pass.site, 0);
        const ReducedSite reduced = ReduceSite(observation);
        SightLine line;
        line.instant = {observation.julianDayNumber, observation.dayFraction};
        // The site vector points from the site to the Earth's centre, in Earth radii.
        line.site = VecScale(reduced.siteVector, -EARTH_RADIUS_KM);
        line.direction = LineOfSight(observation, reduced.sez);
        lines.push_back(line);
    }
    return lines;
}

double MinutesFrom(double fromJd, double fromFraction, const JulianInstant& instant) {
    // Differencing the large day numbers first keeps the fractions' low digits: 2451544 + 0.5 to
    // 2451545 + 0.25 is (1 - 0.25) days, 1080 minutes.
    return ((instant.julianDayNumber - fromJd) + (instant.dayFraction - fromFraction)) *
           MINUTES_PER_DAY;
}
