/*
 * Checks how a catalogue is built from element sets and searched by number and instant. The first
 * two tests fill a draft by hand, with made-up source labels that the messages must quote, and
 * finish it; the last one runs the same finishing step on a real file and compares its counts.
 */
#include "constructed_lines.h"
#include "elsets_data.h"
#include "identify/catalog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

MeanElements AtDay(double days) {
    MeanElements e = TestElements(1.0027, 0.0002, 0.05, 70.0, 200.0, 30.0);
    // The test epoch's fraction is 0.25, so `days` must stay below 0.75 for the sum to remain
    // under one.
    e.epochFraction += days; // within the day of the test epoch
    return e;
}

TEST(FinishCatalog, KeepsHistoryInEpochOrderAndDropsExactRepeats) {
    CatalogDraft draft;
    // Added out of order on purpose, by object number as well as by epoch, so that the checks
    // below fail if finishing does not sort.
    AddSet(draft, 2000, "LATER", AtDay(0.5), "c.tle:7");
    AddSet(draft, 1000, "ONE", AtDay(0.0), "c.tle:1");
    AddSet(draft, 2000, "EARLIER", AtDay(0.1), "c.tle:4");
    AddSet(draft, 2000, "LATER", AtDay(0.5), "c.tle:10"); // the same set again
    std::vector<std::string> messages;
    CatalogCounts counts;
    const Catalog catalog = FinishCatalog(std::move(draft), messages, counts);
    // An exact repeat is counted but gives no message, unlike the conflict in the next test.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(counts.duplicates, 1);
    ASSERT_EQ(catalog.objects.size(), 2U);
    EXPECT_EQ(catalog.objects[0].number, 1000);
    const CatalogObject* object = FindObject(catalog, 2000);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->setCount, 2U);
    EXPECT_EQ(object->name, "LATER"); // the newest set's name
    // A number between the two that exist, so a search that settles for a neighbour would fail
    // here.
    EXPECT_EQ(FindObject(catalog, 1500), nullptr);
    const double first = TEST_EPOCH_JD + TEST_EPOCH_FRACTION + 0.1;
    const double second = TEST_EPOCH_JD + TEST_EPOCH_FRACTION + 0.5;
    // The newest set at or before an instant; none before the first.
    const struct {
        // The two epochs are 0.1 and 0.5 days after the test epoch. Asking 1e-6 days, about 0.09
        // s, before an epoch and then at it shows that a set counts from its own instant on, and
        // the last case that it has no end.
        double when;
        const ModelRecord* want;
    } cases[] = {{first - 1e-6, nullptr},
                 {first, &catalog.sets[object->firstSet]},
                 {second - 1e-6, &catalog.sets[object->firstSet]},
                 {second, &catalog.sets[object->firstSet + 1]},
                 {second + 40.0, &catalog.sets[object->firstSet + 1]}};
    for (const auto& c : cases)
        EXPECT_EQ(NewestSetBefore(catalog, *object, c.when), c.want) << c.when - first;
}

TEST(FinishCatalog, ReportsTwoSetsAtOneEpochAndSetsTheModelRefuses) {
    CatalogDraft draft;
    MeanElements other = AtDay(0.0);
    // A small change in one element is enough to make this a conflict and not a repeat.
    other.inclination += 0.001;
    MeanElements hyperbolic = AtDay(0.2);
    hyperbolic.eccentricity = 1.2;
    AddSet(draft, 3000, "", AtDay(0.0), "c.tle:1");
    AddSet(draft, 3000, "", other, "c.tle:4");
    AddSet(draft, 3000, "", hyperbolic, "c.tle:7");
    std::vector<std::string> messages;
    CatalogCounts counts;
    const Catalog catalog = FinishCatalog(std::move(draft), messages, counts);
    ASSERT_EQ(catalog.sets.size(), 1U);
    EXPECT_EQ(catalog.sets[0].elements.inclination, other.inclination); // the one read last
    EXPECT_EQ(counts.replaced, 1);
    EXPECT_EQ(counts.refused, 1);
    ASSERT_EQ(messages.size(), 2U);
    // The message opens with the line of the set given up and names the line of the one kept in
    // brackets.
    EXPECT_EQ(messages[0], "c.tle:1: object 03000 has another set at this epoch (c.tle:4) with "
                           "other elements; that one is used");
    EXPECT_EQ(messages[1], std::string("c.tle:7: the set of object 03000 cannot be used: ") +
                               ModelErrorText(ModelError::EccentricityOutOfRange));
}

TEST(ElsetsCatalog, ReadsTheRealCatalogueAroundItsBadLines) {
    // catalog.tle holds 9,251 sets of 338 objects: 9 with a wrong checksum and 2 with a negative
    // inclination are skipped, 92 are exact repeats of another, and 2 pairs of sets share an
    // object and an epoch with other elements (counted with a plain script), leaving 9,146.
    std::vector<std::string> messages;
    const Catalog catalog = ElsetsCatalog(messages);
    int checksums = 0, inclinations = 0, epochs = 0;
    for (const std::string& message : messages) {
        // rfind from position 0 finds the text at the very start or not at all, which makes it a
        // test of the prefix.
        EXPECT_EQ(message.rfind(ELSETS_DATA + "catalog.tle:", 0), 0U) << message;
        checksums += message.find("checksum") != std::string::npos;
        inclinations += message.find("inclination") != std::string::npos;
        epochs += message.find("has another set at this epoch") != std::string::npos;
    }
    // 9 + 2 + 2: the 92 repeats are silent. With them, 105 sets go, which takes 9,251 to 9,146.
    EXPECT_EQ(messages.size(), 13U);
    EXPECT_EQ(checksums, 9);
    EXPECT_EQ(inclinations, 2);
    EXPECT_EQ(epochs, 2);
    EXPECT_EQ(catalog.objects.size(), 338U);
    EXPECT_EQ(catalog.sets.size(), 9146U);
}

} // namespace
