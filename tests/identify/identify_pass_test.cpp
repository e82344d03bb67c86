#include "elsets_data.h"
#include "identify/identify_pass.h"
#include "identify/sight_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The real passes and catalogue, read once for every test.
struct RealData {
    std::vector<Pass> passes;
    Catalog catalog;
};

const RealData& Real() {
    static const RealData data = [] {
        RealData d;
        d.passes = ElsetsPasses();
        std::vector<std::string> messages;
        d.catalog = ElsetsCatalog(messages);
        return d;
    }();
    return data;
}

Pass Masked(Pass pass) {
    pass.object = "99999";
    return pass;
}

// The first real pass of `object`.
const Pass& PassOf(const std::string& object) {
    for (const Pass& pass : Real().passes)
        if (pass.object == object)
            return pass;
    ADD_FAILURE() << "no pass of " << object;
    return Real().passes.front();
}

std::vector<int32_t> Matches(const Identification& identification) {
    std::vector<int32_t> numbers;
    for (const Candidate& c : identification.candidates)
        if (c.match)
            numbers.push_back(c.number);
    return numbers;
}

TEST(IdentifyPass, NamesRealPassesWithTheirNumbersMasked) {
    // 148 passes of 102 objects; 130 have a set of their object in the catalogue from the 30
    // days before them (the catalogue lacks some objects, and has only later sets of others).
    // Measured: 129 of them identified as their object, none as another object.
    int right = 0, wrong = 0;
    for (const Pass& pass : Real().passes) {
        const Identification identification = IdentifyPass(Masked(pass), Real().catalog, {});
        if (identification.identified < 0)
            continue;
        const bool isOwn = identification.identified == std::stoi(pass.object);
        ++(isOwn ? right : wrong);
        EXPECT_TRUE(isOwn) << pass.object << " named " << identification.identified;
    }
    EXPECT_EQ(Real().passes.size(), 148U);
    EXPECT_GE(right, 127);
    EXPECT_LE(wrong, 1);
}

TEST(IdentifyPass, ScreensSetAsideNoMatchOfTheFullScoring) {
    IdentifyOptions full;
    full.screen = false;
    full.top = 400; // every object scored
    for (const Pass& pass : Real().passes) {
        const Identification screened = IdentifyPass(Masked(pass), Real().catalog, {});
        const Identification scored = IdentifyPass(Masked(pass), Real().catalog, full);
        EXPECT_EQ(screened.identified, scored.identified) << pass.object;
        EXPECT_EQ(Matches(screened), Matches(scored)) << pass.object;
    }
}

TEST(IdentifyPass, SaysWhenTheLinesNameAnotherObject) {
    struct Case {
        std::string object, named, message;
    };
    const Case cases[] = {
        // A sibling of a formation flying 5 s and half a degree from it.
        {"28537", "28541", "the lines name 28541, which does not match (cross "},
        // A low pass named after a geostationary object.
        {"28537", "04510", "the lines name 04510, which does not match (cross "},
        {"05204", "00001",
         "the lines name 00001, which is not in the catalogue: identified as 05204"},
        {"05204", "05204", ""},
    };
    for (const Case& c : cases) {
        Pass pass = PassOf(c.object);
        pass.object = c.named;
        const Identification identification = IdentifyPass(pass, Real().catalog, {});
        EXPECT_EQ(identification.identified, std::stoi(c.object)) << c.named;
        EXPECT_EQ(identification.message.rfind(c.message, 0), 0U)
            << c.named << ": " << identification.message;
        if (c.object != c.named) {
            EXPECT_NE(identification.message.find("identified as " + c.object), std::string::npos)
                << identification.message;
        }
    }
}

TEST(IdentifyPass, UsesNoSetOlderThanTheAgeLimitNorIssuedAfterThePass) {
    const Pass& pass = PassOf("05204");
    const Identification usual = IdentifyPass(pass, Real().catalog, {});
    ASSERT_EQ(usual.identified, 5204);
    EXPECT_NEAR(usual.candidates.front().ageDays, 0.058, 0.001); // its set 1.4 hours before
    IdentifyOptions strict;
    strict.maxAgeDays = 0.05;
    const Identification tooOld = IdentifyPass(pass, Real().catalog, strict);
    EXPECT_EQ(tooOld.identified, -1);
    EXPECT_EQ(tooOld.message, "no catalogue object matches; the lines name 05204, of which "
                              "the catalogue has no set from the 0.05 days before the pass");
    // The object's sets from after the pass's first observation alone.
    const SightLine first = SightLinesOf(pass).front();
    const double firstJd = first.instant.julianDayNumber + first.instant.dayFraction;
    const CatalogObject* object = FindObject(Real().catalog, 5204);
    ASSERT_NE(object, nullptr);
    CatalogDraft draft;
    for (uint32_t i = 0; i < object->setCount; ++i) {
        const ModelRecord& set = Real().catalog.sets[object->firstSet + i];
        if (EpochOf(set) > firstJd)
            AddSet(draft, 5204, object->name, set.elements, "later.tle:" + std::to_string(i));
    }
    ASSERT_FALSE(draft.sets.empty());
    std::vector<std::string> messages;
    CatalogCounts counts;
    const Catalog later = FinishCatalog(std::move(draft), messages, counts);
    const Identification afterwards = IdentifyPass(pass, later, {});
    EXPECT_EQ(afterwards.identified, -1);
    EXPECT_TRUE(afterwards.candidates.empty());
}

} // namespace
