/*
 * Turns a case file into three observations by way of the field checks, then runs the calculation
 * on them and reduces its ending to one status word. EnterCase produces the observations that
 * Calculate takes, but Calculate never sees the refusal, so a caller has to test that before going
 * on. Calculate passes through time order, reduction, solving and elements, and the first stage
 * that fails decides the status.
 */
#include "case_support.h"

#include "entry/checks.h"
#include "orbit/errors.h"
#include "orbit/solver.h"
#include "orbit/time.h"

namespace {

// Runs one check; records the first refusal under the field's name.
void Accept(const std::string& message, const std::string& field, EnteredCase& entered) {
    // Entry runs on after a failed check, so only the first refusal may be stored. If observation
    // 1 has both a bad latitude and a bad date, the text names obs1.latitude.
    if (message != "OK" && entered.refusal.empty())
        entered.refusal = field + ": " + message;
}

} // namespace

EnteredCase EnterCase(const CaseFile& file) {
    EnteredCase entered;
    // The site is typed into observation 1's form; the later forms keep the checked texts.
    std::string latitudeText = ValueOf(file, "site.latitude");
    std::string longitudeText = ValueOf(file, "site.longitude");
    std::string altitudeText = ValueOf(file, "site.altitude");
    for (int k = 1; k <= 3; ++k) {
        const std::string obs = "obs" + std::to_string(k) + ".";
        Observation& o = entered.observations[static_cast<std::size_t>(k - 1)];
        Accept(CheckAngleText(latitudeText, o.latitude, 1), obs + "latitude", entered);
        Accept(CheckAngleText(longitudeText, o.longitude, 4), obs + "longitude", entered);
        Accept(CheckHeightText(altitudeText, o.altitude, 1), obs + "altitude", entered);
        // Initialised because the date conversion below runs even when a check has refused its
        // text.
        int16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0;
        double seconds = 0;
        std::string dateText, timeText, normalised;
        Accept(CheckDateText(ValueOf(file, obs + "date"), year, month, day, dateText,
                             entered.monthLengths),
               obs + "date", entered);
        Accept(CheckTimeText(ValueOf(file, obs + "time"), hours, minutes, seconds, timeText),
               obs + "time", entered);
        // The time goes in as a fraction of the day, so noon on the 15th is passed as day 15.5.
        const JulianInstant instant =
            JulianDate(year, month, day + HmsToDayFraction(hours, minutes, seconds));
        o.julianDayNumber = instant.julianDayNumber;
        o.dayFraction = instant.dayFraction;
        // The epoch shown with the results is derived from observation 2, so only its normalised
        // texts are kept.
        if (k == 2) {
            entered.dateText2 = dateText;
            entered.timeText2 = timeText;
        }
        std::string angle1 = ValueOf(file, obs + "angle1");
        std::string angle2 = ValueOf(file, obs + "angle2");
        // Any form text other than exactly "azel" is read as right ascension and declination.
        if (ValueOf(file, obs + "form") == "azel") {
            o.azElForm = -1;
            Accept(CheckAngleText(angle1, o.azimuthOrRightAscension, 5), obs + "angle1", entered);
            Accept(CheckAngleText(angle2, o.elevationOrDeclination, 3), obs + "angle2", entered);
        } else {
            o.azElForm = 0;
            // Right ascension is typed like a time of day and stored in degrees: 6 h 40 min 0 s
            // becomes 100.
            int16_t raHours = 0, raMinutes = 0;
            double raSeconds = 0;
            Accept(CheckTimeText(angle1, raHours, raMinutes, raSeconds, normalised), obs + "angle1",
                   entered);
            o.azimuthOrRightAscension = HmsToDegrees(raHours, raMinutes, raSeconds);
            Accept(CheckAngleText(angle2, o.elevationOrDeclination, 2), obs + "angle2", entered);
        }
        // The solver starts from two distances only, so observation 3 has no height to enter and
        // keeps 0.
        o.heightEstimate = 0;
        if (k < 3) {
            std::string heightText = ValueOf(file, obs + "height");
            Accept(CheckHeightText(heightText, o.heightEstimate, 2), obs + "height", entered);
        }
    }
    return entered;
}

CaseOutcome Calculate(const CaseObservations& observations) {
    CaseOutcome outcome;
    const TimeOrder order = CheckTimeOrder(observations);
    if (!order.inOrder) {
        outcome.status = "time-order";
        return outcome;
    }
    try {
        const ReducedCase reduced = ReduceCase(observations, order);
        // SolveOrbit fills this state and ComputeElements reads it, so both must get the same
        // object.
        OrbitState state;
        outcome.result = SolveOrbit(reduced, state);
        outcome.passes = outcome.result.passes;
        // The status is tested before the outcome: -1 has a word of its own, any other nonzero
        // value is an error number, and only status 0 leaves convergence to decide.
        if (outcome.result.status == -1) {
            outcome.status = "algorithm-failure";
        } else if (outcome.result.status != 0) {
            outcome.status = "math-error";
            outcome.error = outcome.result.status;
        } else if (outcome.result.outcome == SolveOutcome::NotConverged) {
            outcome.status = "convergence-failure";
        } else {
            outcome.elements = ComputeElements(state, reduced, outcome.result);
            outcome.status = "solved";
        }
    } catch (const RuntimeError& error) {
        // An error raised by ComputeElements keeps the pass count already stored, while one raised
        // inside SolveOrbit leaves it at 0.
        outcome.status = "math-error";
        outcome.error = error.number;
    }
    return outcome;
}
