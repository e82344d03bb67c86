#pragma once

// A catalogue of element sets to identify passes against: every set of every object, prepared
// once for the SGP4/SDP4 model, each object's sets in the order of their epochs.

#include "elsets/reader.h"
#include "sgp4/model.h"

#include <cstdint>
#include <string>
#include <vector>

// One object of the catalogue and where its sets lie in Catalog::sets.
struct CatalogObject {
    int32_t number = 0;    // catalogue number
    std::string name;      // from the name line of its newest set; may be empty
    uint32_t firstSet = 0; // index of its oldest set
    uint32_t setCount = 0; // its sets, oldest first
};

// Objects by catalogue number; the sets of each object together, by epoch.
struct Catalog {
    std::vector<CatalogObject> objects;
    std::vector<ModelRecord> sets;
};

// A set read, kept until the catalogue is finished.
struct PendingSet {
    int32_t number = 0;
    std::string name;
    MeanElements elements;
    std::string where;    // "FILE:LINE" of its line 1, for messages
    int64_t sequence = 0; // order of reading
};

// The sets read so far.
struct CatalogDraft {
    std::vector<PendingSet> sets;
};

// Adds a set of object `number` read at `where` ("FILE:LINE").
void AddSet(CatalogDraft& draft, int32_t number, const std::string& name,
            const MeanElements& elements, const std::string& where);

// Adds every set of `reading`, read from the file `fileName`.
void AddEntries(CatalogDraft& draft, const ElementSetReading& reading, const std::string& fileName);

// What finishing a draft left out.
struct CatalogCounts {
    int64_t duplicates = 0; // exact repeats of a set, dropped without a message
    int64_t replaced = 0;   // sets of one object at one epoch with other elements: the last kept
    int64_t refused = 0;    // sets the model cannot prepare
};

// The catalogue of every set of `draft`: each object's history kept, a set repeated exactly
// kept once, of two sets of one object at one epoch with different elements the one read last
// (with a message), and a set the model refuses left out with a message naming the model's
// reason. Messages are "FILE:LINE: what is wrong", appended to `messages`.
[[nodiscard]] Catalog FinishCatalog(CatalogDraft&& draft, std::vector<std::string>& messages,
                                    CatalogCounts& counts);

// The object of catalogue number `number`, or nullptr.
[[nodiscard]] const CatalogObject* FindObject(const Catalog& catalog, int32_t number);

// Epoch of a prepared set as a Julian date (UTC).
[[nodiscard]] double EpochOf(const ModelRecord& set);

// The newest set of `object` whose epoch is at or before the Julian date `latest`, or nullptr.
[[nodiscard]] const ModelRecord* NewestSetBefore(const Catalog& catalog,
                                                 const CatalogObject& object, double latest);

// Bytes the catalogue holds beyond its model records (the objects, their names and the spare
// room of its lists).
[[nodiscard]] std::size_t CatalogOverheadBytes(const Catalog& catalog);
