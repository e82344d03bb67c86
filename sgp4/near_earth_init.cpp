// The near-Earth initialisation of SGP4: the Brouwer mean motion, the secular rates from the
// zonal harmonics and the drag coefficients, as in the revised Spacetrack Report #3.

#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <cmath>

namespace {

// Brouwer mean motion n0'' from the Kozai one of the element set: the element sets give the
// mean motion of Kozai's theory, SGP4 works with Brouwer's, which differs by the J2 term.
double BrouwerMeanMotion(double kozai, double eccentricity, double cosInclination) {
    const double omeosq = 1.0 - eccentricity * eccentricity;
    const double ak = std::pow(XKE / kozai, 2.0 / 3.0);
    const double d1 =
        0.75 * J2 * (3.0 * cosInclination * cosInclination - 1.0) / (std::sqrt(omeosq) * omeosq);
    double del = d1 / (ak * ak);
    const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
    del = d1 / (adel * adel);
    return kozai / (1.0 + del);
}

// The fourth power of (q0 - s) and s of the atmospheric density function, both in Earth radii:
// 78 km above the Earth for s, lowered for perigees below 156 km (and fixed at 20 km below
// 98 km), with q0 at 120 km.
void DensityParameters(double perigeeKm, double& sfour, double& qzms24) {
    double s = 78.0;
    if (perigeeKm < 156.0) {
        s = perigeeKm < 98.0 ? 20.0 : perigeeKm - 78.0;
    }
    const double q = (120.0 - s) / EARTH_RADIUS_KM;
    qzms24 = q * q * q * q;
    sfour = s / EARTH_RADIUS_KM + 1.0;
}

// Secular rates of the mean anomaly, perigee and node from J2 (to second order) and J4.
void SecularRates(const NearEarthStart& start, NearEarthTerms& t) {
    const double cosio2 = t.cosInclination * t.cosInclination;
    const double cosio4 = cosio2 * cosio2;
    const double omeosq = 1.0 - t.eccentricity * t.eccentricity;
    const double rteosq = std::sqrt(omeosq);
    const double po = start.semiMajorAxis * omeosq;
    const double pinvsq = 1.0 / (po * po);
    const double con42 = 1.0 - 5.0 * cosio2;
    const double temp1 = 1.5 * J2 * pinvsq * t.meanMotion;
    const double temp2 = 0.5 * temp1 * J2 * pinvsq;
    const double temp3 = -0.46875 * J4 * pinvsq * pinvsq * t.meanMotion;
    t.meanAnomalyRate = t.meanMotion + 0.5 * temp1 * rteosq * t.con41 +
                        0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
    t.argPerigeeRate = -0.5 * temp1 * con42 +
                       0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
                       temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
    const double xhdot1 = -temp1 * t.cosInclination;
    t.raanRate =
        xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) *
                     t.cosInclination;
    t.raanDrag = 3.5 * omeosq * xhdot1 * t.c1;
}

// The drag coefficients C1, C3 (into omgcof), C4 and C5 and the mean-anomaly drag terms, from
// the density function's parameters and the orbit's eta = a0 e0 / (a0 - s).
void DragCoefficients(const NearEarthStart& start, double qzms24, NearEarthTerms& t) {
    const double ao = start.semiMajorAxis;
    const double e = t.eccentricity;
    const double omeosq = 1.0 - e * e;
    const double tsi = start.tsi;
    t.eta = ao * e * tsi;
    const double etasq = t.eta * t.eta;
    const double eeta = e * t.eta;
    const double psisq = std::fabs(1.0 - etasq);
    const double coef = qzms24 * std::pow(tsi, 4.0);
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double cc2 = coef1 * t.meanMotion *
                       (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                        0.375 * J2 * tsi / psisq * t.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    t.c1 = t.bstar * cc2;
    double cc3 = 0.0;
    if (e > 1.0e-4)
        cc3 = -2.0 * coef * tsi * J3_OVER_J2 * t.meanMotion * t.sinInclination / e;
    t.c4 = 2.0 * t.meanMotion * coef1 * ao * omeosq *
           (t.eta * (2.0 + 0.5 * etasq) + e * (0.5 + 2.0 * etasq) -
            J2 * tsi / (ao * psisq) *
                (-3.0 * t.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                 0.75 * t.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                     std::cos(2.0 * t.argPerigee)));
    t.c5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    t.omgcof = t.bstar * cc3 * std::cos(t.argPerigee);
    t.xmcof = 0.0;
    if (e > 1.0e-4)
        t.xmcof = -2.0 / 3.0 * coef * t.bstar / eeta;
    const double delmotemp = 1.0 + t.eta * std::cos(t.meanAnomaly);
    t.delmo = delmotemp * delmotemp * delmotemp;
    t.sinmao = std::sin(t.meanAnomaly);
    t.t2cof = 1.5 * t.c1;
}

} // namespace

NearEarthStart PrepareNearEarth(const MeanElements& elements) {
    NearEarthStart start;
    NearEarthTerms& t = start.terms;
    t.eccentricity = elements.eccentricity;
    t.inclination = elements.inclination;
    t.raan = elements.raan;
    t.argPerigee = elements.argPerigee;
    t.meanAnomaly = elements.meanAnomaly;
    t.bstar = elements.bstar;
    t.cosInclination = std::cos(t.inclination);
    t.sinInclination = std::sin(t.inclination);
    const double cosio2 = t.cosInclination * t.cosInclination;
    t.con41 = 3.0 * cosio2 - 1.0;
    t.x1mth2 = 1.0 - cosio2;
    t.x7thm1 = 7.0 * cosio2 - 1.0;
    LongPeriodCoefficients(t.sinInclination, t.cosInclination, t.aycof, t.xlcof);

    t.meanMotion = BrouwerMeanMotion(elements.meanMotion, t.eccentricity, t.cosInclination);
    start.semiMajorAxis = std::pow(XKE / t.meanMotion, 2.0 / 3.0);
    t.aFactor = start.semiMajorAxis;
    t.xnoi = 1.0 / t.meanMotion;
    start.perigeeRadius = start.semiMajorAxis * (1.0 - t.eccentricity);
    t.simplified = start.perigeeRadius < 220.0 / EARTH_RADIUS_KM + 1.0;

    double qzms24 = 0;
    DensityParameters((start.perigeeRadius - 1.0) * EARTH_RADIUS_KM, start.sfour, qzms24);
    start.tsi = 1.0 / (start.semiMajorAxis - start.sfour);
    DragCoefficients(start, qzms24, t);
    SecularRates(start, t);
    start.perigeeRate = t.argPerigeeRate + t.raanRate;
    return start;
}

void AddHigherDragTerms(const NearEarthStart& start, NearEarthTerms& t) {
    const double ao = start.semiMajorAxis;
    const double tsi = start.tsi;
    const double cc1sq = t.c1 * t.c1;
    t.d2 = 4.0 * ao * tsi * cc1sq;
    const double temp = t.d2 * tsi * t.c1 / 3.0;
    t.d3 = (17.0 * ao + start.sfour) * temp;
    t.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * start.sfour) * t.c1;
    t.t3cof = t.d2 + 2.0 * cc1sq;
    t.t4cof = 0.25 * (3.0 * t.d3 + t.c1 * (12.0 * t.d2 + 10.0 * cc1sq));
    t.t5cof = 0.2 * (3.0 * t.d4 + 12.0 * t.c1 * t.d3 + 6.0 * t.d2 * t.d2 +
                     15.0 * cc1sq * (2.0 * t.d2 + cc1sq));
}
