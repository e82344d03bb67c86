#pragma once

#include "orbit/errors.h"
#include "orbit/records.h"

#include <string>

// Checks of an orbit found for a pass and the texts of their messages, shared by the height
// search and the pass fit.

// Radius of perigee of the ellipse of `elements` (mean motion in radians per minute), Earth
// radii. Raises 5, 6 or 11 for a mean motion that gives no semi-major axis.
[[nodiscard]] double PerigeeRadius(const ElementSet& elements);

// How far a perigee of `perigeeRadius` Earth radii (below 1) lies under the surface:
// "123 km below the surface".
[[nodiscard]] std::string BelowSurfaceText(double perigeeRadius);

// Kilometres to the whole: "300 km".
[[nodiscard]] std::string Kilometres(double km);

// "internal math error: run-time error N (its text)".
[[nodiscard]] std::string MathErrorMessage(const RuntimeError& error);
