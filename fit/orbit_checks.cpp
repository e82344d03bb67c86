/*
 * Turns an element set into a perigee radius through checked arithmetic, and formats distances and
 * run-time errors as message text.
 */
#include "fit/orbit_checks.h"

#include "orbit/checked.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <cstdio>

double PerigeeRadius(const ElementSet& elements) {
    // Kepler's third law, n = KE / a^1.5, solved for a.
    const double a = CheckedPow(CheckedDivide(KE, elements.meanMotion), 2.0 / 3.0);
    return Finite(a * (1.0 - elements.eccentricity));
}

std::string BelowSurfaceText(double perigeeRadius) {
    // A radius of 0.98 gives about 128 km; above 1 the figure would be negative.
    return Kilometres((1.0 - perigeeRadius) * EARTH_RADIUS_KM) + " below the surface";
}

std::string Kilometres(double km) {
    char text[32];
    // snprintf cuts an overlong number to fit the buffer.
    std::snprintf(text, sizeof text, "%.0f km", km);
    return text;
}

std::string MathErrorMessage(const RuntimeError& error) {
    return "internal math error: run-time error " + std::to_string(error.number) + " (" +
           ErrorText(error.number) + ")";
}
