/*
 * Collects element sets in any order and turns them into a compact catalogue that can be searched
 * by object and time. AddSet and AddEntries only append to a draft; FinishCatalog then sorts it,
 * settles sets that share an object and epoch, prepares the rest for the model and groups them by
 * object. FindObject and NewestSetBefore are binary searches, so they depend on the order that
 * sorting leaves in the finished catalogue.
 */
#include "identify/catalog.h"

#include "elsets/fields.h"

#include <algorithm>
#include <tuple>

namespace {

// Exact comparison: a difference in the last bit of one field makes the sets count as different.
bool SameElements(const MeanElements& a, const MeanElements& b) {
    return a.epochJd == b.epochJd && a.epochFraction == b.epochFraction &&
           a.meanMotion == b.meanMotion && a.eccentricity == b.eccentricity &&
           a.inclination == b.inclination && a.raan == b.raan && a.argPerigee == b.argPerigee &&
           a.meanAnomaly == b.meanAnomaly && a.bstar == b.bstar &&
           a.meanMotionDot == b.meanMotionDot && a.meanMotionDdot == b.meanMotionDdot;
}

bool SameEpoch(const PendingSet& a, const PendingSet& b) {
    return a.number == b.number && a.elements.epochJd == b.elements.epochJd &&
           a.elements.epochFraction == b.elements.epochFraction;
}

// By object, epoch and order of reading, so that of sets at one epoch the last read comes last.
void SortDraft(std::vector<PendingSet>& sets) {
    // std::sort does not keep equal items in order, so the sequence number has to break the tie.
    std::sort(sets.begin(), sets.end(), [](const PendingSet& a, const PendingSet& b) {
        return std::tie(a.number, a.elements.epochJd, a.elements.epochFraction, a.sequence) <
               std::tie(b.number, b.elements.epochJd, b.elements.epochFraction, b.sequence);
    });
}

// Marks every set that another set of the same object and epoch stands for: an exact repeat
// quietly, one with other elements with a message. Returns which sets are kept.
std::vector<bool> KeepLastAtEachEpoch(const std::vector<PendingSet>& sets,
                                      std::vector<std::string>& messages, CatalogCounts& counts) {
    // Sorting has put sets of one object and epoch side by side, so comparing neighbours is
    // enough. With elements X, X, Y at one epoch, the first counts as a duplicate, the second as
    // replaced, and the third is kept.
    std::vector<bool> kept(sets.size(), true);
    // Written as i + 1 < size because size - 1 would wrap around on an empty draft.
    for (std::size_t i = 0; i + 1 < sets.size(); ++i) {
        const PendingSet& set = sets[i];
        const PendingSet& later = sets[i + 1];
        if (!SameEpoch(set, later))
            continue;
        kept[i] = false;
        if (SameElements(set.elements, later.elements)) {
            ++counts.duplicates;
            continue;
        }
        ++counts.replaced;
        messages.push_back(set.where + ": object " + CatalogNumberField(set.number) +
                           " has another set at this epoch (" + later.where +
                           ") with other elements; that one is used");
    }
    return kept;
}

} // namespace

void AddSet(CatalogDraft& draft, int32_t number, const std::string& name,
            const MeanElements& elements, const std::string& where) {
    // The size before the append gives each set a higher number than those already there.
    const int64_t sequence = static_cast<int64_t>(draft.sets.size());
    draft.sets.push_back({number, name, elements, where, sequence});
}

void AddEntries(CatalogDraft& draft, const ElementSetReading& reading,
                const std::string& fileName) {
    draft.sets.reserve(draft.sets.size() + reading.entries.size());
    for (const ElementSetEntry& entry : reading.entries)
        AddSet(draft, entry.catalogNumber, entry.name, entry.elements,
               fileName + ":" + std::to_string(entry.line));
}

// Adds to `counts` and `messages` without clearing them, and leaves the draft empty.
Catalog FinishCatalog(CatalogDraft&& draft, std::vector<std::string>& messages,
                      CatalogCounts& counts) {
    std::vector<PendingSet>& sets = draft.sets;
    SortDraft(sets);
    // The flags go by position in the sorted list, so `sets` must not be reordered after this.
    const std::vector<bool> kept = KeepLastAtEachEpoch(sets, messages, counts);
    Catalog catalog;
    catalog.sets.reserve(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (!kept[i])
            continue;
        ModelRecord record;
        const ModelError error = PrepareModel(sets[i].elements, record);
        if (error != ModelError::None) {
            ++counts.refused;
            messages.push_back(sets[i].where + ": the set of object " +
                               CatalogNumberField(sets[i].number) +
                               " cannot be used: " + ModelErrorText(error));
            continue;
        }
        // An object is entered only once one of its sets has been prepared, so none has a zero
        // setCount. Objects with 2 and 3 usable sets get firstSet 0 and 2.
        if (catalog.objects.empty() || catalog.objects.back().number != sets[i].number)
            catalog.objects.push_back(
                {sets[i].number, "", static_cast<uint32_t>(catalog.sets.size()), 0});
        CatalogObject& object = catalog.objects.back();
        object.name = std::move(sets[i].name); // the newest set's name stays
        ++object.setCount;
        catalog.sets.push_back(record);
    }
    // The reservation also covered sets since dropped or refused.
    catalog.sets.shrink_to_fit();
    catalog.objects.shrink_to_fit();
    draft = {};
    return catalog;
}

// The pointer leads into catalog.objects and lasts only while that list is unchanged.
const CatalogObject* FindObject(const Catalog& catalog, int32_t number) {
    const auto found = std::lower_bound(
        catalog.objects.begin(), catalog.objects.end(), number,
        [](const CatalogObject& object, int32_t wanted) { return object.number < wanted; });
    return found != catalog.objects.end() && found->number == number ? &*found : nullptr;
}

double EpochOf(const ModelRecord& set) {
    return set.elements.epochJd + set.elements.epochFraction;
}

const ModelRecord* NewestSetBefore(const Catalog& catalog, const CatalogObject& object,
                                   double latest) {
    const auto first = catalog.sets.begin() + object.firstSet;
    const auto end = first + object.setCount;
    // Finds the first set later than `latest`; the one before it is the answer. For epochs 10, 12
    // and 15, `latest` 12 gives the set at 12, and 9 gives nullptr.
    const auto after =
        std::upper_bound(first, end, latest,
                         [](double when, const ModelRecord& set) { return when < EpochOf(set); });
    return after == first ? nullptr : &*(after - 1);
}

// Objects count in full, but sets only by their unused slots: capacity 10 holding 8 adds two
// records.
std::size_t CatalogOverheadBytes(const Catalog& catalog) {
    std::size_t bytes = sizeof(Catalog) + catalog.objects.capacity() * sizeof(CatalogObject) +
                        (catalog.sets.capacity() - catalog.sets.size()) * sizeof(ModelRecord);
    for (const CatalogObject& object : catalog.objects)
        if (object.name.capacity() > std::string().capacity()) // beyond the string's own room
            bytes += object.name.capacity() + 1;
    return bytes;
}
