#pragma once

#include "observations/measurement.h"
#include "orbit/propagation.h"
#include "orbit/records.h"

#include <span>

// One observation of a pass, reduced for fitting an orbit to it.
struct PassPoint {
    double minutes = 0; // time from the epoch of the orbit being fitted, minutes
    Vec3 siteVector;    // from the site to the Earth's centre, Earth radii (as ReduceSite gives)
    Mat3 sez;           // horizon frame (south, east, zenith) to equatorial (as ReduceSite gives)
    AngleKind kind = AngleKind::RightAscensionDeclination;
    double angle1 = 0; // measured right ascension (TEME of date) or azimuth, radians
    double angle2 = 0; // measured declination (TEME of date) or elevation, radians
    double sigma = 0;  // uncertainty of each angle, radians (its weight is 1 / sigma^2)
    bool used = true;  // false once dropped as an outlier
};

// Observed minus computed angles of one point, radians: d1 is the difference in the first
// angle times the cosine of the second angle, d2 the difference in the second angle.
struct PointResidual {
    double d1 = 0;
    double d2 = 0;
};

// The residual of `point` against the two-body orbit of `elements` (epoch at minutes = 0).
// Raises the arithmetic errors 5, 6 and 11 of the propagation.
[[nodiscard]] PointResidual ResidualOf(const PassPoint& point, const ElementSet& elements);

// The same for an orbit made ready by PrepareKeplerOrbit, for many points of one orbit.
[[nodiscard]] PointResidual ResidualOf(const PassPoint& point, const KeplerOrbit& orbit);

// A residual split along the track and across it, the way observers read residuals.
struct TrackResidual {
    double alongSeconds = 0; // the object ahead of the orbit by this time (behind when negative)
    double cross = 0;        // radians across the track, positive to the left of the motion on
                             // the sky (in the plane of d1 and d2, d1 toward the first angle)
};

// The split of residual `r` given `later`, the residual of the same point against the orbit
// `seconds` on: the motion on the sky is (r - later) / seconds. A point that does not move on
// the sky has no along-track part.
[[nodiscard]] TrackResidual TrackResidualOf(const PointResidual& r, const PointResidual& later,
                                            double seconds);

// The residual of `point` against a satellite at `position` (geocentric, Earth radii, in the
// frame of the point's angles). Raises 11 for a satellite at the site.
[[nodiscard]] PointResidual ResidualOfPosition(const PassPoint& point, const Vec3& position);

// Weight of `point` in a fit, 1 / sigma^2. Raises 11 for a point without a sigma: it has no
// weight to give.
[[nodiscard]] double WeightOf(const PassPoint& point);

// How many of `points` are used.
[[nodiscard]] int UsedCount(std::span<const PassPoint> points);
