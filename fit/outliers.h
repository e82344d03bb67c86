#pragma once

#include "fit/pass_point.h"
#include "orbit/checked.h"

#include <algorithm>
#include <cmath>
#include <span>

// The outlier rule of every fit: the used point whose larger residual component is furthest
// beyond 3 sigma, sigma being the point's stated one times the scatter of the fit without that
// point (the square root of its reduced chi-squared, at least a tenth: stated uncertainties are
// hints, but a residual below a tenth of one is no outlier). `residualOf(point)` gives a point's
// residual against the fit (raising RuntimeError when it cannot); `chiSquared` and
// `parameters` are the fit's. Returns the point to drop, or nullptr when none is beyond the
// limit or the fit has no freedom left without it. Raises as residualOf does.
inline constexpr double OUTLIER_SIGMAS = 3.0;

template <class ResidualOf>
PassPoint* NextOutlier(std::span<PassPoint> points, double chiSquared, int parameters,
                       const ResidualOf& residualOf) {
    PassPoint* worst = nullptr;
    double worstScore = 0;
    double worstChi = 0;
    for (PassPoint& p : points) {
        if (!p.used)
            continue;
        const PointResidual r = residualOf(p);
        const double score = CheckedDivide(std::max(std::fabs(r.d1), std::fabs(r.d2)), p.sigma);
        if (score > worstScore) {
            worstScore = score;
            worstChi = (r.d1 * r.d1 + r.d2 * r.d2) * WeightOf(p);
            worst = &p;
        }
    }
    const int freedom = 2 * (UsedCount(points) - 1) - parameters;
    if (worst == nullptr || freedom <= 0)
        return nullptr;
    const double scale = std::sqrt(std::max((chiSquared - worstChi) / freedom, 0.01));
    return worstScore > OUTLIER_SIGMAS * scale ? worst : nullptr;
}
