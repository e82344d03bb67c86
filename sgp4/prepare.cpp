// Preparing a record from a set: checks of the elements, the near-Earth and deep-space terms,
// and the propagation to the epoch that tells whether the set is usable.

#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <cmath>

namespace {

// The first error among the elements themselves.
ModelError CheckElements(const MeanElements& e) {
    const double values[] = {e.epochJd,      e.epochFraction, e.meanMotion,
                             e.eccentricity, e.inclination,   e.raan,
                             e.argPerigee,   e.meanAnomaly,   e.bstar};
    for (const double v : values)
        if (!std::isfinite(v))
            return ModelError::NotFinite;
    if (!(e.eccentricity >= 0.0 && e.eccentricity < 1.0))
        return ModelError::EccentricityOutOfRange;
    if (!(e.meanMotion > 0.0))
        return ModelError::MeanMotionNotPositive;
    return ModelError::None;
}

} // namespace

double SiderealTime(double julianDate) {
    const double tut1 = (julianDate - 2451545.0) / 36525.0;
    const double seconds = -6.2e-6 * tut1 * tut1 * tut1 + 0.093104 * tut1 * tut1 +
                           (876600.0 * 3600 + 8640184.812866) * tut1 + 67310.54841;
    // 360 degrees in 86400 seconds: 1/240 degree a second.
    const double angle = std::fmod(seconds * MODEL_DEG_TO_RAD / 240.0, MODEL_TWO_PI);
    return angle < 0.0 ? angle + MODEL_TWO_PI : angle;
}

ModelError PrepareModel(const MeanElements& elements, ModelRecord& record) {
    record = ModelRecord{};
    const ModelError checked = CheckElements(elements);
    if (checked != ModelError::None)
        return checked;
    record.elements = elements;
    NearEarthStart start = PrepareNearEarth(elements);
    const double period = MODEL_TWO_PI / start.terms.meanMotion;
    record.sdp4 = period >= DEEP_SPACE_PERIOD;
    if (record.sdp4) {
        start.terms.simplified = true;
        // The reference takes the epoch as one Julian date in a double (rounded to 0.4
        // microdays), and the sun and moon of the far orbits follow that rounding to the
        // millimetre: the pair is summed the same way here.
        const double julianDate = elements.epochJd + elements.epochFraction;
        record.deepSpace =
            PrepareDeepSpace(start, julianDate - JD_1950_JANUARY_0, SiderealTime(julianDate));
    }
    if (!start.terms.simplified)
        AddHigherDragTerms(start, start.terms);
    record.nearEarth = start.terms;
    TemeState atEpoch;
    return Propagate(record, 0.0, atEpoch);
}

bool IsDeepSpace(const ModelRecord& record) {
    return record.sdp4;
}

const char* ModelErrorText(ModelError error) {
    switch (error) {
    case ModelError::None:
        return "no error";
    case ModelError::EccentricityOutOfRange:
        return "eccentricity out of range";
    case ModelError::MeanMotionNotPositive:
        return "mean motion not positive";
    case ModelError::PerturbedEccentricityOutOfRange:
        return "perturbed eccentricity out of range";
    case ModelError::SemiLatusRectumNegative:
        return "semi-latus rectum negative";
    case ModelError::Decayed:
        return "decayed";
    case ModelError::NotFinite:
        return "not a finite number";
    }
    return "unknown error";
}
