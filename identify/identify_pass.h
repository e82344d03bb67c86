#pragma once

// Which catalogue object a pass is: every object's newest set before the pass scored against
// the pass's sight lines, the cheap screens first.

#include "fit/passes.h"
#include "identify/catalog.h"

#include <cstdint>
#include <string>
#include <vector>

// How far a set may be from a pass and match it: tolerances that grow with the set's age. The
// defaults come from the real passes of 102 objects scored against their own sets of every age
// up to 30 days (an object's sets a few days to weeks apart): they admit 538 of those 569 pairs
// (most of the rest are one decaying object's and one object's whose sets miss it by over a
// degree) and 4 of its pairs with other objects' sets.
struct Tolerances {
    double crossDegrees = 0.5;        // root mean square miss across the track at age 0, degrees
    double crossDegreesPerDay = 0.05; // and its growth a day of age
    double alongSeconds = 20;         // time offset along the track at age 0, seconds
    double alongSecondsPerDay = 25;   // and its growth a day of age
};

// How passes are identified.
struct IdentifyOptions {
    Tolerances tolerances;
    double maxAgeDays = 30; // sets older than this at the pass are not used
    int top = 3;            // candidates kept, best first
    bool screen = true;     // false: every set scored with the model (for checking the screens)
};

// One object scored against a pass.
struct Candidate {
    int32_t number = 0;
    std::string name;
    double crossDegrees = 0; // root mean square miss across the track, degrees
    double alongSeconds = 0; // mean time offset along the track, seconds (TrackScore)
    double ageDays = 0;      // of its set at the middle of the pass
    bool match = false;      // within the tolerances of that age
};

// What a pass was identified as.
struct Identification {
    std::vector<Candidate> candidates; // best first: matches (the one the lines name first),
                                       // then by the likelihood of their misses at their age
    int32_t identified = -1;           // catalogue number of the best match; -1 without one
    std::string message;               // when the lines name another object, or none matched
};

// The cross-track and along-track tolerances of a set `ageDays` old.
[[nodiscard]] double CrossToleranceAt(const Tolerances& tolerances, double ageDays);
[[nodiscard]] double AlongToleranceAt(const Tolerances& tolerances, double ageDays);

// Identifies `pass` against `catalog`: each object's newest set whose epoch is not after the
// pass's first observation, at most options.maxAgeDays before its middle one, screened
// (MayCross, then the model at the middle observation) and scored over every sight line
// (ScoreTrack). A match has its cross-track miss, its mean time offset and the offsets' spread
// within the tolerances of its age. The object the lines name, when they name one in the
// catalogue, is always scored; the message says when the best match is another object. A pass
// whose observations cannot be reduced has no candidates and a message saying why.
[[nodiscard]] Identification IdentifyPass(const Pass& pass, const Catalog& catalog,
                                          const IdentifyOptions& options);
