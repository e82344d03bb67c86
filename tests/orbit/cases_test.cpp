#include "case_support.h"
#include "orbit/time.h"
#include "orbit/vectors.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Degrees of an angle in radians, brought into 0..360 when `normalise`.
double Degrees(double radians, bool normalise) {
    double d = radians * RAD_TO_DEG;
    if (normalise)
        NormalizeDegrees(d);
    return d;
}

// The texts of the results window for a solved case.
std::map<std::string, std::string> ResultTexts(const ElementSet& e, const EnteredCase& entered) {
    double dayOfYear = entered.day2;
    for (int m = 1; m < entered.month2; ++m)
        dayOfYear += LengthOf(entered.monthLengths, m);
    dayOfYear += HmsToDayFraction(entered.hours2, entered.minutes2, entered.seconds2);
    char year[8];
    std::snprintf(year, sizeof year, "%02d", entered.year2 % 100);
    return {
        {"expect.epoch", std::string("Epoch:  ") + year + " " + FixedText(dayOfYear, 12)},
        {"expect.mean_motion", FixedText(e.meanMotion * (720.0 / PI), 12)},
        {"expect.mean_anomaly", FixedText(Degrees(e.meanAnomaly, true), 8)},
        {"expect.eccentricity", "." + FixedText(e.eccentricity, 11).substr(4)},
        {"expect.inclination", FixedText(Degrees(e.inclination, false), 8)},
        {"expect.arg_perigee", FixedText(Degrees(e.argPerigee, true), 8)},
        {"expect.raan", FixedText(Degrees(e.raan, true), 8)},
    };
}

} // namespace

TEST(FixedText, FollowsTheResultsRule) {
    // The results' own examples; an eccentricity keeps the last 7 characters.
    EXPECT_EQ(FixedText(123.456789012, 12), "123.45678901");
    EXPECT_EQ(FixedText(123.456789019, 12), "123.45678901");
    EXPECT_EQ(FixedText(14.5, 12), " 14.50000000");
    EXPECT_EQ(FixedText(45, 12), " 45.00000000");
    EXPECT_EQ(FixedText(51.6, 8), " 51.6000");
    EXPECT_EQ(FixedText(0.00123456789, 11), "   .0012345");
    EXPECT_EQ(FixedText(0, 11), "   .0000000");
    EXPECT_EQ(FixedText(1.5, 11), "  1.5000000");
    EXPECT_EQ(FixedText(360, 8), "360.0000");
    EXPECT_EQ(FixedText(-0.25, 8), "  -.2500");
    EXPECT_EQ(FixedText(0.99999999999999999, 8), "  1.0000"); // 15 digits round up first
}

TEST(KnownCases, GiveTheirOutcomePassesAndTexts) {
    const std::vector<CaseFile> files = ReadCaseFiles();
    ASSERT_FALSE(files.empty()) << "no *.case files found";
    for (const CaseFile& file : files) {
        SCOPED_TRACE(file.path);
        const EnteredCase entered = EnterCase(file);
        EXPECT_EQ(entered.refusal, "") << file.path << ": a field was refused";
        if (!entered.refusal.empty())
            continue;
        const CaseOutcome outcome = Calculate(entered.observations);
        const std::string wanted = ValueOf(file, "expect.status");
        EXPECT_EQ(outcome.status, wanted) << file.path << ": outcome (error " << outcome.error
                                          << ", passes " << outcome.passes << ")";
        if (outcome.status != wanted)
            continue;
        if (wanted == "math-error") {
            EXPECT_EQ(std::to_string(outcome.error), ValueOf(file, "expect.error"))
                << file.path << ": error number";
        }
        if (wanted != "solved")
            continue;
        EXPECT_EQ(std::to_string(outcome.passes), ValueOf(file, "expect.passes"))
            << file.path << ": passes";
        for (const auto& [key, text] : ResultTexts(outcome.elements, entered))
            EXPECT_EQ("[" + text + "]", "[" + ValueOf(file, key) + "]") << file.path << ": " << key;
    }
}
