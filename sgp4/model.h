#pragma once

// The SGP4/SDP4 model of the revised Spacetrack Report #3 (Vallado, Crawford, Hujsak and Kelso,
// AIAA 2006-6753): mean elements of a two-line element set in, TEME position and velocity out.
// Pure computation: no files, no global mutable state; a prepared record is read-only, so many
// threads may propagate one record at once.

#include "sgp4/terms.h"

#include <array>

// Mean elements as an element set carries them (Kozai mean motion, the TEME frame of the epoch).
struct MeanElements {
    double epochJd = 0;        // Julian date (UTC) of the epoch: whole-day part ...
    double epochFraction = 0;  // ... and fraction, epochJd + epochFraction the instant
    double meanMotion = 0;     // radians per minute
    double eccentricity = 0;   // dimensionless, 0 <= e < 1
    double inclination = 0;    // radians
    double raan = 0;           // right ascension of the ascending node, radians
    double argPerigee = 0;     // argument of perigee, radians
    double meanAnomaly = 0;    // radians
    double bstar = 0;          // drag term, per Earth radius
    double meanMotionDot = 0;  // first derivative / 2, radians per minute^2 (not used by the model)
    double meanMotionDdot = 0; // second derivative / 6, radians per minute^3 (not used)
};

// Why the model refuses a set or a time.
enum class ModelError {
    None,
    EccentricityOutOfRange,          // mean eccentricity not in 0..1 (at the epoch or later)
    MeanMotionNotPositive,           // mean motion at or below 0
    PerturbedEccentricityOutOfRange, // the periodic terms put the eccentricity outside 0..1
    SemiLatusRectumNegative,         // the semi-latus rectum below 0
    Decayed,                         // the position is inside the Earth
    NotFinite                        // an element, or a result, that is not a finite number
};

// Text of an error for messages: "eccentricity out of range", ..., "decayed".
[[nodiscard]] const char* ModelErrorText(ModelError error);

// TEME position and velocity.
struct TemeState {
    std::array<double, 3> position = {0, 0, 0}; // km
    std::array<double, 3> velocity = {0, 0, 0}; // km/s
};

// Everything prepared once from a set; read-only afterwards, so many threads may propagate one
// record at once.
struct ModelRecord {
    MeanElements elements; // the set as given
    NearEarthTerms nearEarth;
    bool sdp4 = false;        // deep-space terms apply: period of 225 minutes or more
    DeepSpaceTerms deepSpace; // meaningful when sdp4
};

// Prepares `record` from a set (WGS-72 constants, the improved operation mode) and checks it by
// the position at the epoch. Returns EccentricityOutOfRange for e outside 0 <= e < 1,
// MeanMotionNotPositive, NotFinite for an element that is not finite, or the error the epoch's
// propagation gives; `record` must not be propagated after an error.
[[nodiscard]] ModelError PrepareModel(const MeanElements& elements, ModelRecord& record);

// The TEME state `minutesSinceEpoch` after the epoch of a prepared record. Returns None and sets
// `state`; or the error that ends the model there (`state` unchanged), except Decayed, which
// still sets the position inside the Earth and its velocity. A result that is not finite is
// NotFinite. Near a resonance the mean motion is integrated in steps of 720 minutes from the
// epoch, or from the last state StoreResonanceStates kept before the time; the record stays
// unchanged, and the order of the times changes nothing.
[[nodiscard]] ModelError Propagate(const ModelRecord& record, double minutesSinceEpoch,
                                   TemeState& state);

// Keeps in a prepared record the states of its resonance integration at each step of 720
// minutes from `fromMinutes` to `toMinutes` after the epoch (either order, either sign), at
// most 65536 of them (90 years), so that a time among them integrates from the state before it
// instead of from the epoch: the same results for less than one step's work, where a time days
// from the epoch takes a step for each 12 hours. Costs the integration to the far end once and
// 48 bytes a state; replaces the states kept before. For a record propagated many times far
// from its epoch; a record without a resonance, or a span that is not finite, is left as it is.
void StoreResonanceStates(ModelRecord& record, double fromMinutes, double toMinutes);

// Whether the record is an SDP4 one (period of 225 minutes or more).
[[nodiscard]] bool IsDeepSpace(const ModelRecord& record);
