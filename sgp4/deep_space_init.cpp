// The deep-space initialisation of SDP4: the lunar and solar periodic coefficients and secular
// rates (the report's dscom and the first half of dsinit), then the resonance terms.

#include "sgp4/constants.h"
#include "sgp4/third_body.h"

#include <cmath>

namespace {

// The satellite's orbit at the epoch as the third-body terms use it.
struct OrbitAngles {
    double sinI = 0, cosI = 0; // inclination
    double sinW = 0, cosW = 0; // argument of perigee
    double eccentricity = 0;
    double emsq = 0;   // e^2
    double betasq = 0; // 1 - e^2
    double rtemsq = 0; // sqrt(1 - e^2)
    double xnoi = 0;   // 1 / n0'', minutes per radian
};

// A perturbing body's orbit: its perigee (g), inclination (i) to the equator and node (h)
// measured from the satellite's node, and its strength cc (per radian of mean motion).
struct PerturberOrbit {
    double cosG = 0, sinG = 0, cosI = 0, sinI = 0, cosH = 0, sinH = 0;
    double cc = 0;
};

// The s and z coefficients of one body: the direction cosines of its orbit in the satellite's
// orbital frame (a1..a10, x1..x8) combined into the averaged disturbing function's terms.
PerturberCoefficients ThirdBodyCoefficients(const PerturberOrbit& b, const OrbitAngles& o) {
    const double a1 = b.cosG * b.cosH + b.sinG * b.cosI * b.sinH;
    const double a3 = -b.sinG * b.cosH + b.cosG * b.cosI * b.sinH;
    const double a7 = -b.cosG * b.sinH + b.sinG * b.cosI * b.cosH;
    const double a8 = b.sinG * b.sinI;
    const double a9 = b.sinG * b.sinH + b.cosG * b.cosI * b.cosH;
    const double a10 = b.cosG * b.sinI;
    const double a2 = o.cosI * a7 + o.sinI * a8;
    const double a4 = o.cosI * a9 + o.sinI * a10;
    const double a5 = -o.sinI * a7 + o.cosI * a8;
    const double a6 = -o.sinI * a9 + o.cosI * a10;
    const double x1 = a1 * o.cosW + a2 * o.sinW;
    const double x2 = a3 * o.cosW + a4 * o.sinW;
    const double x3 = -a1 * o.sinW + a2 * o.cosW;
    const double x4 = -a3 * o.sinW + a4 * o.cosW;
    const double x5 = a5 * o.sinW;
    const double x6 = a6 * o.sinW;
    const double x7 = a5 * o.cosW;
    const double x8 = a6 * o.cosW;
    const double emsq = o.emsq;
    PerturberCoefficients c;
    c.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    c.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    c.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    c.z1 = 3.0 * (a1 * a1 + a2 * a2) + c.z31 * emsq;
    c.z2 = 6.0 * (a1 * a3 + a2 * a4) + c.z32 * emsq;
    c.z3 = 3.0 * (a3 * a3 + a4 * a4) + c.z33 * emsq;
    c.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    c.z12 = -6.0 * (a1 * a6 + a3 * a5) +
            emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    c.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    c.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    c.z22 =
        6.0 * (a4 * a5 + a2 * a6) + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    c.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    c.z1 = c.z1 + c.z1 + o.betasq * c.z31;
    c.z2 = c.z2 + c.z2 + o.betasq * c.z32;
    c.z3 = c.z3 + c.z3 + o.betasq * c.z33;
    c.s3 = b.cc * o.xnoi;
    c.s2 = -0.5 * c.s3 / o.rtemsq;
    c.s4 = c.s3 * o.rtemsq;
    c.s1 = -15.0 * o.eccentricity * c.s4;
    c.s5 = x1 * x3 + x2 * x4;
    c.s6 = x2 * x3 + x1 * x4;
    c.s7 = x2 * x4 - x1 * x3;
    return c;
}

// The sun's orbit: fixed to the ecliptic of the theory, its node seen from the satellite's.
PerturberOrbit SolarOrbit(double sinNode, double cosNode) {
    return {0.1945905, -0.98088458, 0.91744867, 0.39785416, cosNode, sinNode, 2.9864797e-6};
}

// The moon's orbit `day` days after 2000 January 0.5 (the epoch of the lunar theory): its node
// regresses along the ecliptic, giving its inclination to the equator, its node on the equator
// and its perigee from there; `gam` is the moon's mean longitude of perigee, radians.
PerturberOrbit LunarOrbit(double day, double sinNode, double cosNode, double& gam) {
    const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, MODEL_TWO_PI);
    const double stem = std::sin(xnodce);
    const double ctem = std::cos(xnodce);
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    gam = 5.8351514 + 0.0019443680 * day;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    const double zx = gam + std::atan2(0.39785416 * stem / zsinil, zy) - xnodce;
    return {std::cos(zx),
            std::sin(zx),
            zcosil,
            zsinil,
            zcoshl * cosNode + zsinhl * sinNode,
            sinNode * zcoshl - cosNode * zsinhl,
            4.7968065e-7};
}

// The periodic coefficients of one body of eccentricity `ze` for dpper.
BodyPeriodicTerms PeriodicCoefficients(const PerturberCoefficients& c, double emsq, double ze) {
    BodyPeriodicTerms t;
    t.e2 = 2.0 * c.s1 * c.s6;
    t.e3 = 2.0 * c.s1 * c.s7;
    t.i2 = 2.0 * c.s2 * c.z12;
    t.i3 = 2.0 * c.s2 * (c.z13 - c.z11);
    t.l2 = -2.0 * c.s3 * c.z2;
    t.l3 = -2.0 * c.s3 * (c.z3 - c.z1);
    t.l4 = -2.0 * c.s3 * (-21.0 - 9.0 * emsq) * ze;
    t.gh2 = 2.0 * c.s4 * c.z32;
    t.gh3 = 2.0 * c.s4 * (c.z33 - c.z31);
    t.gh4 = -18.0 * c.s4 * ze;
    t.h2 = -2.0 * c.s2 * c.z22;
    t.h3 = -2.0 * c.s2 * (c.z23 - c.z21);
    return t;
}

// One body's secular rates of eccentricity, inclination, mean anomaly, perigee and node (the
// last two times sin i), for a body of mean motion `zn`. The node's rate is left out within
// 3 degrees of an equatorial orbit, where the node is undefined.
struct BodyRates {
    double e = 0, i = 0, l = 0, gh = 0, h = 0;
};

BodyRates RatesFromBody(const PerturberCoefficients& c, double zn, double emsq, bool equatorial) {
    return {c.s1 * zn * c.s5, c.s2 * zn * (c.z11 + c.z13),
            -zn * c.s3 * (c.z1 + c.z3 - 14.0 - 6.0 * emsq), c.s4 * zn * (c.z31 + c.z33 - 6.0),
            equatorial ? 0.0 : -zn * c.s2 * (c.z21 + c.z23)};
}

// The secular rates of the elements from the sun and the moon together.
DeepSpaceRates ThirdBodyRates(const PerturberCoefficients& sun, const PerturberCoefficients& moon,
                              const OrbitAngles& o, double inclination) {
    const bool equatorial = inclination < 5.2359877e-2 || inclination > MODEL_PI - 5.2359877e-2;
    const BodyRates s = RatesFromBody(sun, SUN_MEAN_MOTION, o.emsq, equatorial);
    const BodyRates m = RatesFromBody(moon, MOON_MEAN_MOTION, o.emsq, equatorial);
    const double shs = o.sinI != 0.0 ? s.h / o.sinI : s.h;
    DeepSpaceRates r;
    r.eccentricity = s.e + m.e;
    r.inclination = s.i + m.i;
    r.meanAnomaly = s.l + m.l;
    r.argPerigee = (s.gh - o.cosI * shs) + m.gh;
    r.raan = shs;
    if (o.sinI != 0.0) {
        r.argPerigee = r.argPerigee - o.cosI / o.sinI * m.h;
        r.raan = r.raan + m.h / o.sinI;
    }
    return r;
}

} // namespace

DeepSpaceTerms PrepareDeepSpace(const NearEarthStart& start, double epochDays,
                                double siderealTime) {
    const NearEarthTerms& near = start.terms;
    OrbitAngles o;
    o.sinI = near.sinInclination;
    o.cosI = near.cosInclination;
    o.sinW = std::sin(near.argPerigee);
    o.cosW = std::cos(near.argPerigee);
    o.eccentricity = near.eccentricity;
    o.emsq = o.eccentricity * o.eccentricity;
    o.betasq = 1.0 - o.emsq;
    o.rtemsq = std::sqrt(o.betasq);
    o.xnoi = 1.0 / near.meanMotion;
    const double sinNode = std::sin(near.raan);
    const double cosNode = std::cos(near.raan);

    const double day = epochDays + 18261.5; // days from 2000 January 0.5
    double gam = 0;
    const PerturberOrbit moonOrbit = LunarOrbit(day, sinNode, cosNode, gam);
    const PerturberCoefficients sun = ThirdBodyCoefficients(SolarOrbit(sinNode, cosNode), o);
    const PerturberCoefficients moon = ThirdBodyCoefficients(moonOrbit, o);

    DeepSpaceTerms terms;
    terms.siderealTime = siderealTime;
    terms.lunarSolar.sun = PeriodicCoefficients(sun, o.emsq, SUN_ECCENTRICITY);
    terms.lunarSolar.sun.meanAnomaly = std::fmod(6.2565837 + 0.017201977 * day, MODEL_TWO_PI);
    terms.lunarSolar.moon = PeriodicCoefficients(moon, o.emsq, MOON_ECCENTRICITY);
    terms.lunarSolar.moon.meanAnomaly = std::fmod(4.7199672 + 0.22997150 * day - gam, MODEL_TWO_PI);
    terms.rates = ThirdBodyRates(sun, moon, o, near.inclination);
    terms.resonance = PrepareResonance(start, terms.rates, siderealTime);
    return terms;
}
