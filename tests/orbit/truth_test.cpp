#include "case_support.h"
#include "forward_model.h"
#include "orbit/solver.h"
#include "orbit/vectors.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// The quantities a two-body solution fixes: mean motion (rev/day), eccentricity, inclination,
// node and argument of perigee plus mean anomaly (degrees; the sum stays defined for the
// near-circular orbits where each part does not).
using Fixed = std::array<double, 5>;
const char* const FIXED_NAMES[] = {"mean motion", "eccentricity", "inclination", "raan",
                                   "arg_perigee + mean_anomaly"};

Fixed FixedOf(const ElementSet& e) {
    return {e.meanMotion * 720.0 / PI, e.eccentricity, e.inclination * RAD_TO_DEG,
            e.raan * RAD_TO_DEG, (e.argPerigee + e.meanAnomaly) * RAD_TO_DEG};
}

double Difference(std::size_t i, double a, double b) {
    return i >= 2 ? AngleDifference(a, b) : std::fabs(a - b);
}

// Adds |change of each fixed quantity| from `base` to `other` into `bound`.
void AddChange(const Fixed& base, const Fixed& other, Fixed& bound) {
    for (std::size_t i = 0; i < bound.size(); ++i)
        bound[i] += Difference(i, other[i], base[i]);
}

// A solved case whose angles are a two-body orbit's own, rounded to the digits typed: its truth
// is what the solution must come close to. Noisy angles and angles of a perturbed motion move
// the solution by more than the rounding does; a case that does not say is left out.
bool IsCleanTwoBody(const CaseFile& file) {
    const std::string noise = ValueOf(file, "truth.noise");
    return ValueOf(file, "expect.status") == "solved" &&
           ValueOf(file, "truth.model") == "two-body" && !noise.empty() && std::stod(noise) == 0;
}

} // namespace

// The typed angles carry 4 decimals of a degree (a right ascension 4 decimals of a second of
// time) and the times 4 decimals of a second, so each is off by up to half a unit of its last
// digit. The tolerance of each quantity is the first-order worst case of those errors: the sum
// of the changes when each typed angle and time in turn moves by that half unit, found by
// solving again. To it come the solver's stopping error (the iteration stops on a step below
// 1e-6 Earth radii; with the slow linear convergence of its finite-difference derivatives the
// distances can still be off by ten times that, so 1e-5 Earth radii on r1 and on r2) and the
// rounding of the truth's own texts (half their last digit).
TEST(KnownCases, CleanTwoBodyCasesComeCloseToTheirTruth) {
    const Fixed truthHalfUnit = {5e-9, 5e-8, 5e-5, 5e-5, 1e-4};
    int checked = 0;
    for (const std::string& path : CaseFilePaths()) {
        const CaseFile file = ReadCaseFile(path);
        if (!IsCleanTwoBody(file))
            continue;
        ++checked;
        const EnteredCase entered = EnterCase(file);
        const CaseOutcome outcome = Calculate(entered.observations);
        ASSERT_EQ(outcome.status, "solved") << path;
        const Fixed solved = FixedOf(outcome.elements);
        Fixed bound = truthHalfUnit;
        for (std::size_t k = 0; k < 3; ++k) {
            for (int field = 0; field < 3; ++field) {
                CaseObservations moved = entered.observations;
                Observation& o = moved[k];
                if (field == 0)
                    o.azimuthOrRightAscension += o.azElForm == 0 ? 0.00005 * 15 / 3600 : 0.00005;
                else if (field == 1)
                    o.elevationOrDeclination += 0.00005;
                else
                    o.dayFraction += 0.00005 / 86400;
                const CaseOutcome again = Calculate(moved);
                ASSERT_EQ(again.status, "solved") << path;
                AddChange(solved, FixedOf(again.elements), bound);
            }
        }
        const ReducedCase reduced =
            ReduceCase(entered.observations, CheckTimeOrder(entered.observations));
        for (int which = 0; which < 2; ++which) {
            SolveResult stopped = outcome.result;
            (which == 0 ? stopped.r1 : stopped.r2) += 1e-5;
            OrbitState state;
            ASSERT_EQ(EvaluateResiduals(reduced, stopped.r1, stopped.r2, state).status, 0);
            AddChange(solved, FixedOf(ComputeElements(state, reduced, stopped)), bound);
        }
        const Fixed truth = {std::stod(ValueOf(file, "truth.mean_motion")),
                             std::stod(ValueOf(file, "truth.eccentricity")),
                             std::stod(ValueOf(file, "truth.inclination")),
                             std::stod(ValueOf(file, "truth.raan")),
                             std::stod(ValueOf(file, "truth.arg_perigee")) +
                                 std::stod(ValueOf(file, "truth.mean_anomaly"))};
        for (std::size_t i = 0; i < truth.size(); ++i)
            EXPECT_LE(Difference(i, solved[i], truth[i]), bound[i])
                << path << ": " << FIXED_NAMES[i] << " solved " << solved[i] << " truth "
                << truth[i];
    }
    EXPECT_GT(checked, 0) << "no clean two-body case found";
}
