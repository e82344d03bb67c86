#pragma once

#include "fit/orbit_fit.h"
#include "fit/orbit_model.h"
#include "fit/pass_point.h"
#include "orbit/records.h"

#include <span>

// The orbit of three points, which fix its six elements exactly: `elements` as they are
// (converged, 6 parameters), with the covariance of the elements from the points' sigmas,
// (J' W J)^-1 with J the derivatives of the residuals by the elements themselves, analytic (no
// scatter to scale it by). Determined by the rule of every six-element fit
// (SixElementsUndetermined, its reason in the message); sigmas NOT_FITTED and not determined when
// J is singular or the points cannot be propagated with these elements. Under J2 the drift's own
// dependence on the elements is left out. Never raises.
[[nodiscard]] OrbitFit ExactFit(std::span<const PassPoint> points, const ElementSet& elements,
                                OrbitModel model);
