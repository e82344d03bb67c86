/*
 * Runs each case file through entry and calculation and compares the ending with the expectations
 * stored in the same file. The checks go from coarse to fine: refusal, status, error number, pass
 * count, then the displayed texts. A mismatch in an early one skips the rest of that case but not
 * the cases after it.
 */
#include "case_support.h"
#include "results/epoch.h"
#include "results/format.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The texts of the results window for a solved case, made by the code that window uses: the
// epoch from observation 2's normalised texts, the rest from the elements.
std::map<std::string, std::string> ShownTexts(ElementSet elements, const EnteredCase& entered) {
    // The elements are a by-value copy, so the epoch written here does not reach the caller's
    // outcome. The month table must be the one the date checks left behind.
    DeriveEpoch(entered.dateText2, entered.timeText2, elements, entered.monthLengths);
    const ResultTexts texts = MakeResultTexts(elements);
    return {
        {"expect.epoch", "Epoch:  " + texts.year + " " + texts.day},
        {"expect.mean_motion", texts.meanMotion},
        {"expect.mean_anomaly", texts.meanAnomaly},
        {"expect.eccentricity", "." + texts.eccentricity},
        {"expect.inclination", texts.inclination},
        {"expect.arg_perigee", texts.argPerigee},
        {"expect.raan", texts.raan},
    };
}

} // namespace

TEST(KnownCases, GiveTheirOutcomePassesAndTexts) {
    for (const std::string& path : CaseFilePaths()) {
        SCOPED_TRACE(path);
        const CaseFile file = ReadCaseFile(path);
        const EnteredCase entered = EnterCase(file);
        EXPECT_EQ(entered.refusal, "") << path << ": a field was refused";
        if (!entered.refusal.empty())
            continue;
        const CaseOutcome outcome = Calculate(entered.observations);
        const std::string wanted = ValueOf(file, "expect.status");
        EXPECT_EQ(outcome.status, wanted)
            << path << ": outcome (error " << outcome.error << ", passes " << outcome.passes << ")";
        // With the wrong ending, the finer values below would only add misleading failures.
        if (outcome.status != wanted)
            continue;
        if (wanted == "math-error") {
            EXPECT_EQ(std::to_string(outcome.error), ValueOf(file, "expect.error"))
                << path << ": error number";
        }
        // Only a solved case has elements to format, so pass counts and texts are not compared for
        // the other endings.
        if (wanted != "solved")
            continue;
        EXPECT_EQ(std::to_string(outcome.passes), ValueOf(file, "expect.passes"))
            << path << ": passes";
        // The brackets make leading and trailing blanks visible in a failure message.
        for (const auto& [key, text] : ShownTexts(outcome.elements, entered))
            EXPECT_EQ("[" + text + "]", "[" + ValueOf(file, key) + "]") << path << ": " << key;
    }
}
