#include "fit/three_point_covariance.h"

#include "fit/levenberg_marquardt.h"
#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/vectors.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace {

Eigen::Vector3d Eigen3(const Vec3& v) {
    return {At(v, 1), At(v, 2), At(v, 3)};
}

// Derivatives of the angles' residuals d1, d2 of `point` by the geocentric position of the
// satellite `r` (Earth radii): those of the computed angles, with the opposite sign, d1's
// scaled as d1 is. Raises 11 for a satellite at the site.
Eigen::Matrix<double, 2, 3> AngleDerivatives(const PassPoint& point, const Eigen::Vector3d& r) {
    Eigen::Vector3d rho = r + Eigen3(point.siteVector);
    Eigen::Matrix3d sez;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sez(i, j) = At(point.sez, i + 1, j + 1);
    const bool horizon = point.kind == AngleKind::AzimuthElevation;
    if (horizon)
        rho = sez.transpose() * rho;
    const double across = rho(0) * rho(0) + rho(1) * rho(1);
    const double length = rho.squaredNorm();
    const double flat = std::sqrt(across);
    if (!(flat > 0.0))
        throw RuntimeError{ERR_DIVISION_BY_ZERO};
    // Right ascension atan2(y, x); azimuth atan2(east, -south), the same with x = -south.
    Eigen::Vector3d first(-rho(1) / across, rho(0) / across, 0.0);
    if (horizon)
        first = Eigen::Vector3d(rho(1) / across, -rho(0) / across, 0.0);
    const Eigen::Vector3d second(-rho(0) * rho(2) / (length * flat),
                                 -rho(1) * rho(2) / (length * flat), flat / length);
    Eigen::Matrix<double, 2, 3> d;
    d.row(0) = -std::cos(point.angle2) * (horizon ? sez * first : first).transpose();
    d.row(1) = -(horizon ? sez * second : second).transpose();
    return d;
}

// Derivatives of the geocentric position `minutes` after the epoch by the elements n, e, i,
// node, perigee and M of `kepler` (whose node is at `raan`), on the Kepler ellipse: M moves
// the point along it (dE/dM = 1 / (1 - e cos E)); n also scales it (a ~ n^(-2/3)) and moves
// it by the time; e reshapes it at fixed M; i, node and perigee turn it about the line of
// nodes, the pole and the orbit's normal.
Eigen::Matrix<double, 3, 6> PositionDerivatives(const KeplerOrbit& kepler, double raan,
                                                double minutes) {
    const double e = kepler.eccentricity, a = kepler.semiMajorAxis, root = kepler.root;
    const double anomaly = SolveKepler(Finite(kepler.meanAnomaly + kepler.meanMotion * minutes), e);
    const double c = std::cos(anomaly), s = std::sin(anomaly);
    const double rate = 1.0 / (1.0 - e * c); // dE/dM, and dE/de = sin E dE/dM
    const Eigen::Vector3d p = Eigen3(kepler.toPerigee), q = Eigen3(kepler.alongMotion);
    const Eigen::Vector3d r = a * (c - e) * p + a * root * s * q;
    const Eigen::Vector3d alongM = (-a * s * p + a * root * c * q) * rate;
    Eigen::Matrix<double, 3, 6> d;
    d.col(0) = -2.0 / (3.0 * kepler.meanMotion) * r + minutes * alongM;
    d.col(1) = a * (-s * s * rate - 1.0) * p + a * (-e / root * s + root * c * s * rate) * q;
    d.col(2) = Eigen::Vector3d(std::cos(raan), std::sin(raan), 0.0).cross(r);
    d.col(3) = Eigen::Vector3d::UnitZ().cross(r);
    d.col(4) = p.cross(q).cross(r);
    d.col(5) = alongM;
    return d;
}

} // namespace

OrbitFit ExactFit(std::span<const PassPoint> points, const ElementSet& elements, OrbitModel model) {
    OrbitFit fit;
    fit.converged = true;
    fit.parameters = 6;
    fit.used = UsedCount(points);
    fit.elements = elements;
    try {
        const ModelOrbit base = MakeModelOrbit(elements, model);
        ParameterMatrix<6> normal = ParameterMatrix<6>::Zero();
        for (const PassPoint& point : points) {
            const PointResidual r = ResidualAt(base, point);
            ElementSet there = elements;
            there.raan += base.nodeRate * point.minutes;
            there.argPerigee += base.perigeeRate * point.minutes;
            there.meanAnomaly += base.anomalyRate * point.minutes;
            const KeplerOrbit kepler = base.drifts ? PrepareKeplerOrbit(there) : base.kepler;
            const Eigen::Matrix<double, 3, 6> position =
                PositionDerivatives(kepler, there.raan, point.minutes);
            const Eigen::Vector3d satellite = Eigen3(PositionOnOrbit(kepler, point.minutes));
            const Eigen::Matrix<double, 2, 6> jacobian =
                AngleDerivatives(point, satellite) * position;
            normal.noalias() += WeightOf(point) * jacobian.transpose() * jacobian;
            fit.chiSquared += WeightOf(point) * (r.d1 * r.d1 + r.d2 * r.d2);
        }
        // No scatter to scale by: the covariance of the stated sigmas alone.
        const ParameterCovariance<6> covariance =
            CovarianceOf<6>(normal, fit.chiSquared, 2 * fit.used);
        if (!covariance.valid) {
            fit.message = "the points do not fix the orbit";
            return fit;
        }
        const auto sigma = [&](int i) {
            return std::sqrt(std::max(covariance.inverse(i, i), 0.0));
        };
        fit.sigma = {sigma(0), sigma(1), sigma(2), sigma(3), sigma(4), sigma(5)};
        fit.message = SixElementsUndetermined(fit);
        fit.determined = fit.message.empty();
    } catch (const RuntimeError&) {
        // Elements the points cannot be propagated with near these: no uncertainties.
        fit.message = "the points do not fix the orbit";
    }
    return fit;
}
