/*
 * Builds sight lines backwards from the answer: an element set is propagated to the observing time
 * and to a time offset from it, a site is placed from the first state, and the line is aimed at
 * the second and then tilted by the wanted miss. A model error on the way fails the running test
 * through the checks in the helpers.
 */
#include "constructed_lines.h"

#include "orbit/vectors.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

Vec3 Unit(const Vec3& v) {
    return VecScale(v, 1.0 / VecNorm(v));
}

// v turned by `angle` radians about the unit axis `k` (Rodrigues' formula).
Vec3 Turned(const Vec3& v, const Vec3& k, double angle) {
    const Vec3 part1 = VecScale(v, std::cos(angle));
    const Vec3 part2 = VecScale(VecCross(k, v), std::sin(angle));
    const Vec3 part3 = VecScale(k, VecDot(k, v) * (1.0 - std::cos(angle)));
    Vec3 sum;
    // At counts components from 1, not 0.
    for (int i = 1; i <= 3; ++i)
        At(sum, i) = At(part1, i) + At(part2, i) + At(part3, i);
    return sum;
}

TemeState StateAt(const ModelRecord& record, double minutes) {
    TemeState state;
    EXPECT_EQ(Propagate(record, minutes, state), ModelError::None) << "minutes " << minutes;
    return state;
}

} // namespace

MeanElements TestElements(double revolutionsPerDay, double eccentricity, double inclination,
                          double raan, double argPerigee, double meanAnomaly) {
    MeanElements e;
    e.epochJd = TEST_EPOCH_JD;
    e.epochFraction = TEST_EPOCH_FRACTION;
    e.meanMotion = revolutionsPerDay * TWO_PI / 1440.0;
    e.eccentricity = eccentricity;
    e.inclination = inclination * DEG_TO_RAD;
    e.raan = raan * DEG_TO_RAD;
    e.argPerigee = argPerigee * DEG_TO_RAD;
    e.meanAnomaly = meanAnomaly * DEG_TO_RAD;
    return e;
}

void Prepare(const MeanElements& elements, ModelRecord& record) {
    // ASSERT_EQ returns from the function without a value, so this one has to be void and hand its
    // record back by reference.
    ASSERT_EQ(PrepareModel(elements, record), ModelError::None);
}

SightLine ConstructedLine(const ModelRecord& record, double minutes, double offsetSeconds,
                          double missDegrees) {
    const TemeState now = StateAt(record, minutes);
    const TemeState later = StateAt(record, minutes + offsetSeconds / 60.0);
    const Vec3 position{later.position}, velocity{later.velocity};
    const Vec3 normal = Unit(VecCross(Vec3{now.position}, Vec3{now.velocity}));
    SightLine line;
    const double whole = std::floor(TEST_EPOCH_JD);
    // The epoch's Julian date ends in .5, so its half day joins the fraction, which can pass one:
    // 600 minutes gives 0.75 + 0.4167 = 1.1667, that is the next day number and 0.1667.
    const double fraction = (TEST_EPOCH_JD - whole) + TEST_EPOCH_FRACTION + minutes / 1440.0;
    line.instant = {static_cast<int32_t>(whole + std::floor(fraction)),
                    fraction - std::floor(fraction)};
    // The normal is position cross velocity, so a negative turn goes against the motion: the site
    // lies under a point 20 degrees behind the object.
    line.site = VecScale(Unit(Turned(Vec3{now.position}, normal, -20.0 * DEG_TO_RAD)), 6378.0);
    const Vec3 toward = Unit(VecSub(position, line.site));
    // Turned about the object's motion square to the line: away from its track.
    const Vec3 moving = VecSub(velocity, VecScale(toward, VecDot(velocity, toward)));
    // The axis is the part of the velocity square to the line, so the turn moves the line sideways
    // off the track and leaves the time offset nearly untouched.
    line.direction = Unit(Turned(toward, Unit(moving), missDegrees * DEG_TO_RAD));
    return line;
}
