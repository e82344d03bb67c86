#pragma once

#include "fit/orbit_model.h"
#include "fit/pass_orbit.h"
#include "fit/pass_point.h"
#include "fit/pass_result.h"
#include "fit/passes.h"
#include "orbit/records.h"

#include <string>

// How a pass is fitted.
struct FitOptions {
    bool heightsGiven = false; // false: the starting heights are searched
    double height1 = 0;        // starting heights at the first and middle observation, km
    double height2 = 0;
};

// The orbit of `pass`: the three-point orbits (the first, middle and last observation through
// the interactive program's reduction and double-r iteration, from the given heights or from
// each height of the ladder, those elliptic with perigee above the surface) as starts of the
// least-squares fit over every point (FitPassOrbit: the start whose fit has the smallest
// residuals, outliers dropped, a circular orbit for a short track), then every point's residual
// against it. Each point is weighted by AngleSigmaOf and its timing (AddTimingUncertainty).
// Never throws a RuntimeError: each failure becomes the outcome and its message.
[[nodiscard]] PassResult FitPass(const Pass& pass, const FitOptions& options);

// The orbit determination's record of measurement `m` seen from `site`: the date and time as
// the form turns them into a Julian date, right ascension and declination in TEME of date (the
// frame of the reduction's mean sidereal time), azimuth and elevation as measured. Raises the
// errors of the time conversion (6).
[[nodiscard]] Observation ObservationOf(const Measurement& m, const SitePosition& site,
                                        double heightEstimate);

// Takes the orbit of a fit of result.points (moving by `model`) into `result`: solved with its
// method, elements, uncertainties, points used and every point's residual (RMS over the used
// ones), or no orbit when its perigee lies below the surface. Raises the propagation's errors
// (5, 6, 11) only for elements the fit itself could not propagate, which it never returns.
void TakeOrbit(const PassOrbit& orbit, OrbitModel model, PassResult& result);

// The epoch fields of `elements` (two-digit year, day of the year) from the time of `m`.
void SetEpochFields(ElementSet& elements, const Measurement& m);
