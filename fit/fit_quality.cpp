#include "fit/fit_quality.h"

#include "orbit/units.h"

#include <cmath>

namespace {

// A fit whose scatter is this many times what its points state does not carry its track: a
// wrong model (a circle for an eccentric orbit), or points worse than their observers say.
const double POOR_RATIO = 3.0;

} // namespace

FitQuality QualityOf(const PassResult& result) {
    double sum = 0;
    int used = 0;
    for (const PassPoint& p : result.points) {
        if (!p.used)
            continue;
        sum += 2.0 * p.sigma * p.sigma; // both angles
        ++used;
    }
    if (used == 0)
        return FitQuality::Good;
    const double stated = std::sqrt(sum / used) * ARCSEC_PER_RADIAN;
    return result.rmsArcsec > POOR_RATIO * stated ? FitQuality::Poor : FitQuality::Good;
}

const char* QualityWord(FitQuality quality) {
    return quality == FitQuality::Poor ? "poor" : "good";
}
