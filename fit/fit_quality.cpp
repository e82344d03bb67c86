#include "fit/fit_quality.h"

#include "orbit/units.h"

#include <algorithm>
#include <cmath>

namespace {

// A fit whose scatter is this many times what its points state does not carry its track: a
// wrong model (a circle for an eccentric orbit), or points worse than their observers say.
const double POOR_RATIO = 3.0;

// Poor when `rmsArcsec` exceeds three times the RMS of the used points' stated uncertainties.
FitQuality QualityOfRms(std::span<const PassPoint> points, double rmsArcsec) {
    double sum = 0;
    int used = 0;
    for (const PassPoint& p : points) {
        if (!p.used)
            continue;
        sum += 2.0 * p.sigma * p.sigma; // both angles
        ++used;
    }
    if (used == 0)
        return FitQuality::Good;
    const double stated = std::sqrt(sum / used) * ARCSEC_PER_RADIAN;
    return rmsArcsec > POOR_RATIO * stated ? FitQuality::Poor : FitQuality::Good;
}

} // namespace

FitQuality QualityOf(const PassResult& result) {
    return QualityOfRms(result.points, result.rmsArcsec);
}

FitQuality QualityOf(std::span<const PassPoint> points, const ElementSet& elements,
                     OrbitModel model) {
    const bool anyUsed =
        std::any_of(points.begin(), points.end(), [](const PassPoint& p) { return p.used; });
    if (!anyUsed)
        return QualityOfRms(points, 0.0);
    const ModelOrbit orbit = MakeModelOrbit(elements, model); // once for every point
    double sum = 0;
    int used = 0;
    for (const PassPoint& p : points) {
        if (!p.used)
            continue;
        const PointResidual r = ResidualAt(orbit, p);
        sum += r.d1 * r.d1 + r.d2 * r.d2;
        ++used;
    }
    return QualityOfRms(points, std::sqrt(sum / std::max(used, 1)) * ARCSEC_PER_RADIAN);
}

const char* QualityWord(FitQuality quality) {
    return quality == FitQuality::Poor ? "poor" : "good";
}
