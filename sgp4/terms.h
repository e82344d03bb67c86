#pragma once

// The parts of a prepared SGP4/SDP4 record: what the initialisation derives once from the mean
// elements, in the names of the revised Spacetrack Report #3 (Vallado, Crawford, Hujsak and
// Kelso, AIAA 2006-6753). Angles in radians, time in minutes, lengths in Earth radii.

#include <vector>

// The near-Earth theory: Brouwer mean motion, secular rates of the angles from J2 and J4, and
// the coefficients of the atmospheric drag (the C and D of the report).
struct NearEarthTerms {
    double meanMotion = 0;     // un-Kozai'd (Brouwer) mean motion n0'', radians per minute
    double aFactor = 0;        // (XKE / n0'')^(2/3), Earth radii: the semi-major axis before drag
    double xnoi = 0;           // 1 / n0'', minutes per radian
    double eccentricity = 0;   // at the epoch
    double inclination = 0;    // radians
    double cosInclination = 0; // cos and sin of the inclination
    double sinInclination = 0;
    double raan = 0;       // at the epoch, radians
    double argPerigee = 0; // radians
    double meanAnomaly = 0;
    double bstar = 0;           // drag term, per Earth radius
    double meanAnomalyRate = 0; // mdot, radians per minute
    double argPerigeeRate = 0;  // argpdot, radians per minute
    double raanRate = 0;        // nodedot, radians per minute
    double raanDrag = 0;        // nodecf: drag's node term, radians per minute^2
    double c1 = 0;              // drag coefficients C1, C4, C5 of the report
    double c4 = 0;
    double c5 = 0;
    double d2 = 0; // higher-order drag terms of the semi-major axis
    double d3 = 0;
    double d4 = 0;
    double t2cof = 0; // coefficients of t^2 .. t^5 in the mean longitude
    double t3cof = 0;
    double t4cof = 0;
    double t5cof = 0;
    double eta = 0;    // a0 e0 / (a0 - s)
    double omgcof = 0; // drag's perigee rate, radians per minute
    double xmcof = 0;  // drag's mean anomaly coefficient
    double delmo = 0;  // (1 + eta cos M0)^3
    double sinmao = 0; // sin M0
    double con41 = 0;  // 3 cos^2 i - 1
    double x1mth2 = 0; // 1 - cos^2 i
    double x7thm1 = 0; // 7 cos^2 i - 1
    double aycof = 0;  // J3 long-period coefficients of a_yN and of the mean longitude
    double xlcof = 0;
    bool simplified = false; // drag to t^2 only: perigee below 220 km, or a deep-space orbit
};

// The long-period periodics of one perturbing body (the report's dpper): the coefficients of
// F2 = sin^2 f / 2 - 1/4, F3 = -sin f cos f / 2 and sin f, f the body's true anomaly, in each
// element.
struct BodyPeriodicTerms {
    double e2 = 0, e3 = 0;            // eccentricity
    double i2 = 0, i3 = 0;            // inclination, radians
    double l2 = 0, l3 = 0, l4 = 0;    // mean anomaly, radians
    double gh2 = 0, gh3 = 0, gh4 = 0; // perigee (with the node), radians
    double h2 = 0, h3 = 0;            // node, radians
    double meanAnomaly = 0;           // the body's mean anomaly at the epoch, radians
};

// The lunar-solar periodics: the report's s... terms are the sun's, x... and e... the moon's.
struct LunarSolarTerms {
    BodyPeriodicTerms sun;
    BodyPeriodicTerms moon;
};

// Secular rates from the sun and moon, per minute.
struct DeepSpaceRates {
    double eccentricity = 0; // dedt
    double inclination = 0;  // didt, radians per minute
    double meanAnomaly = 0;  // dmdt
    double raan = 0;         // dnodt
    double argPerigee = 0;   // domdt
};

// Which geopotential resonance the mean motion is near.
enum class Resonance {
    None,
    OneDay, // geosynchronous, period near 24 hours
    HalfDay // 12 hours, eccentricity 0.5 or more
};

// The resonance integration at a whole number of its steps from the epoch: the resonance angle
// and the mean motion, and their derivatives there.
struct ResonanceState {
    double atime = 0; // minutes from the epoch
    double xli = 0;   // resonance angle, radians
    double xni = 0;   // mean motion, radians per minute
    double xldot = 0; // d xli / dt, radians per minute
    double xndt = 0;  // d xni / dt, radians per minute^2
    double xnddt = 0; // d^2 xni / dt^2, radians per minute^3
};

// States of the resonance integration kept for a span of times on one side of the epoch.
struct StoredResonance {
    double firstStep = 0;               // whole steps of 720 minutes from the epoch to states[0]
    std::vector<ResonanceState> states; // at firstStep, firstStep + 1, ... steps
};

// The resonance terms integrated from the epoch (the report's dsinit and dspace).
struct ResonanceTerms {
    Resonance kind = Resonance::None;
    double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0; // half-day coefficients
    double d4422 = 0, d5220 = 0, d5232 = 0, d5421 = 0, d5433 = 0;
    double del1 = 0, del2 = 0, del3 = 0; // one-day coefficients
    double xfact = 0;                    // rate of the resonance angle less n0'', rad/min
    double xlamo = 0;                    // resonance angle at the epoch, radians
    // The integration's state at the epoch, and the states kept after and before it
    // (StoreResonanceStates): a time starts from the last of them before it. Each state depends
    // only on its number of steps, so the results are the same as from the epoch.
    ResonanceState epochState;
    StoredResonance after;
    StoredResonance before;
};

// Everything the deep-space (SDP4) terms need.
struct DeepSpaceTerms {
    double siderealTime = 0; // Greenwich sidereal time at the epoch, radians
    LunarSolarTerms lunarSolar;
    DeepSpaceRates rates;
    ResonanceTerms resonance;
};
