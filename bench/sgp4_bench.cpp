// SGP4 (near-Earth) and SDP4 (deep-space) per call on a few sets of the verification set, each
// at 0, 1, ... 1439 minutes, and the same sets and times through satellite.js under node: the
// ratio of the two. Fails when node or satellite.js cannot run; asserts no time.
//
// The comparison is like for like: the same element sets prepared once outside the timing,
// the same times in the same order, one call a time on each side, and the same loop around
// the calls (a pass over sets and minutes that sums the x positions, the quickest of 300
// passes, both sides in turn). Per call satellite.js does a little more than ours: it makes
// new position, velocity and mean-element objects, reduces four angles with %, and for the
// two resonant sets evaluates the resonance's derivatives (6 or 20 sines and cosines) at every
// call, since it keeps only the integration's last state in its record; ours reads them with
// the kept state. Both integrate each 720-minute step of the day once, not at each call:
// satellite.js carries the integration from call to call (it writes atime, xli and xni back
// into its record), ours keeps the day's states (StoreResonanceStates) before the timing.
//
// The same comparison on the whole verification set: every set the model takes, at the times
// the reference gives it (a time at which the model stops counts as a call on both sides).
// There ours keeps a set's resonance states within the timing, once a pass, as satellite.js
// integrates through its times once a pass.

#include "elsets/reader.h"
#include "sgp4/model.h"
#include "tests/support/verification_set.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sched.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 06251 (perigee 377 km, full drag), 28057 (e below 1e-4), 88888 (the original SGP4 test).
const char* NEAR_EARTH_SETS =
    "1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985\n"
    "2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774\n"
    "1 28057U 03049A   06177.78615833  .00000060  00000-0  35940-4 0  1836\n"
    "2 28057  98.4283 247.6961 0000884  88.1964 271.9322 14.35478080140550\n"
    "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87\n"
    "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058\n";
// 08195 (Molniya, half-day resonance), 14128 (geosynchronous, one-day resonance), 20413
// (period of 97 hours, no resonance).
const char* DEEP_SPACE_SETS =
    "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813\n"
    "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656\n"
    "1 14128U 83058A   06176.02844893 -.00000158  00000-0  10000-3 0  9627\n"
    "2 14128  11.4384  35.2134 0011562  26.4582 333.5652  0.98870114 46093\n"
    "1 20413U 83020D   05363.79166667  .00000000  00000-0  00000+0 0  7041\n"
    "2 20413  12.3514 187.4253 7864447 196.3027 356.5478  0.24690082  7978\n";

const int TIMES = 1440; // minutes 0 .. 1439

// The prepared sets, with the resonance states kept from `firstMinute` for a day when
// `keepStates`. satellite.js carries its resonance integration from call to call (times in
// order take a step at each 720 minutes crossed, and start again at the epoch when the time
// goes back); ours keeps the states of the day's steps (StoreResonanceStates), as a caller
// that propagates a set many times does, so that both integrate each step of the day once and
// not at every call.
std::vector<ModelRecord> Records(const char* text, double firstMinute = 0.0,
                                 bool keepStates = true) {
    std::istringstream in(text);
    std::vector<ModelRecord> records;
    for (const ElementSetEntry& entry : ReadElementSets(in, "benchmark").entries) {
        ModelRecord record;
        if (PrepareModel(entry.elements, record) != ModelError::None)
            continue;
        if (keepStates)
            StoreResonanceStates(record, firstMinute, firstMinute + TIMES - 1);
        records.push_back(record);
    }
    return records;
}

// One pass over the sets and the day's minutes from `firstMinute`; the sum of the x positions
// keeps the calls.
double PropagateAll(const std::vector<ModelRecord>& records, double firstMinute = 0.0) {
    double sum = 0;
    for (const ModelRecord& record : records)
        for (int i = 0; i < TIMES; ++i) {
            TemeState state;
            if (Propagate(record, firstMinute + i, state) == ModelError::None)
                sum += state.position[0];
        }
    return sum;
}

void BM_Sgp4NearEarth(benchmark::State& state) {
    const std::vector<ModelRecord> records = Records(NEAR_EARTH_SETS);
    for (auto _ : state)
        benchmark::DoNotOptimize(PropagateAll(records));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()) * TIMES);
}
BENCHMARK(BM_Sgp4NearEarth);

void BM_Sdp4DeepSpace(benchmark::State& state) {
    const std::vector<ModelRecord> records = Records(DEEP_SPACE_SETS);
    for (auto _ : state)
        benchmark::DoNotOptimize(PropagateAll(records));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()) * TIMES);
}
BENCHMARK(BM_Sdp4DeepSpace);

// SDP4 on the twentieth day after the epochs: each call integrating the resonance from the
// epoch (40 steps; argument 0), or from the states kept for the day (argument 1).
void BM_Sdp4TwentyDaysOn(benchmark::State& state) {
    const double firstMinute = 20.0 * TIMES;
    const std::vector<ModelRecord> records =
        Records(DEEP_SPACE_SETS, firstMinute, state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(PropagateAll(records, firstMinute));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()) * TIMES);
}
BENCHMARK(BM_Sdp4TwentyDaysOn)->Arg(0)->Arg(1);

// The sets of the verification set the model takes, with their lines and times.
struct TimedSet {
    ModelRecord record;
    std::string line1, line2;
    std::vector<double> times;
};

std::vector<TimedSet> VerificationSets() {
    const std::string path = TARNEX_SOURCE_DIR "/tests/sgp4/data/SGP4-VER.TLE";
    ElementSetReadOptions options;
    options.checkChecksums = false; // three of its hand-made sets carry wrong ones
    const std::vector<std::string> lines = FileLines(path);
    std::vector<TimedSet> sets;
    for (const ElementSetEntry& entry : ReadElementSetFile(path, options).entries) {
        TimedSet set;
        if (PrepareModel(entry.elements, set.record) != ModelError::None)
            continue;
        const auto line = static_cast<std::size_t>(entry.line);
        set.line1 = lines[line - 1].substr(0, 69);
        set.line2 = lines[line].substr(0, 69);
        set.times = VerificationTimes(lines[line]);
        sets.push_back(set);
    }
    return sets;
}

// The near-Earth (`deep` false) or deep-space sets of `sets`.
std::vector<TimedSet> OfKind(const std::vector<TimedSet>& sets, bool deep) {
    std::vector<TimedSet> kind;
    for (const TimedSet& set : sets)
        if (set.record.sdp4 == deep)
            kind.push_back(set);
    return kind;
}

// One pass over the sets at their times, each set's resonance states kept first.
double PropagateTimed(std::vector<TimedSet>& sets) {
    double sum = 0;
    for (TimedSet& set : sets) {
        StoreResonanceStates(set.record, set.times.front(), set.times.back());
        for (const double t : set.times) {
            TemeState state;
            if (Propagate(set.record, t, state) == ModelError::None)
                sum += state.position[0];
        }
    }
    return sum;
}

// Nanoseconds a call of ours, `calls` a pass: the quickest of `passes` single passes, as the
// node script takes the quickest of its passes. On a machine shared with other work the
// quickest pass is the one least disturbed, on both sides alike.
template <typename Pass> double OursPerCall(Pass pass, std::size_t calls, int passes) {
    double best = 1e300;
    for (int k = 0; k < passes; ++k) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(pass());
        const std::chrono::duration<double, std::nano> elapsed =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / static_cast<double>(calls));
    }
    return best;
}

// The sets of `text` as a JSON array of [line1, line2] pairs.
std::string JsonPairs(const char* text) {
    std::istringstream in(text);
    std::string json = "[";
    std::string line1;
    std::string line2;
    while (std::getline(in, line1) && std::getline(in, line2))
        json += (json.size() > 1 ? ",[\"" : "[\"") + line1 + "\",\"" + line2 + "\"]";
    return json + "]";
}

// The sets as a JSON array of [line1, line2, [minutes, ...]].
std::string JsonTimedSets(const std::vector<TimedSet>& sets) {
    std::string json = "[";
    for (const TimedSet& set : sets) {
        json += (json.size() > 1 ? ",[\"" : "[\"") + set.line1 + "\",\"" + set.line2 + "\",[";
        for (std::size_t k = 0; k < set.times.size(); ++k) {
            char number[32];
            std::snprintf(number, sizeof number, "%s%.17g", k == 0 ? "" : ",", set.times[k]);
            json += number;
        }
        json += "]]";
    }
    return json + "]";
}

// Runs the node script on the sets of `nearJson` and `deepJson` for `passes` passes; false with
// `output` saying why when node or satellite.js cannot run.
bool RunSatelliteJs(const std::string& nearJson, const std::string& deepJson, int passes,
                    double& nearNs, double& deepNs, std::string& output) {
    const std::string input = "{\"near\":" + nearJson + ",\"deep\":" + deepJson +
                              ",\"passes\":" + std::to_string(passes) + "}";
    const std::string command =
        "node '" TARNEX_SOURCE_DIR "/bench/sgp4_satellite.mjs' '" + input + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        output = "cannot start node";
        return false;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    return status == 0 &&
           std::sscanf(output.c_str(), "{\"near\":%lf,\"deep\":%lf}", &nearNs, &deepNs) == 2;
}

// The ratio of satellite.js's time a call to ours on the same sets and times, near the Earth and
// in deep space. The two sides run in turn three times, and each keeps its quickest pass, so
// that a spell of load on the machine falls on both. Both run on the processor this one is on
// (node inherits it): the processors of a shared machine differ by 10 % and more in speed.
template <typename NearPass, typename DeepPass>
void CompareWithSatelliteJs(benchmark::State& state, const std::string& nearJson,
                            const std::string& deepJson, NearPass nearPass, std::size_t nearCalls,
                            DeepPass deepPass, std::size_t deepCalls) {
    const int passes = 300;
    cpu_set_t all;
    const bool pinned = sched_getaffinity(0, sizeof all, &all) == 0 && sched_getcpu() >= 0;
    if (pinned) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    for (auto _ : state) {
        double nearJs = 1e300;
        double deepJs = 1e300;
        double nearOurs = 1e300;
        double deepOurs = 1e300;
        for (int turn = 0; turn < 3; ++turn) {
            double nearTurn = 0;
            double deepTurn = 0;
            std::string output;
            if (!RunSatelliteJs(nearJson, deepJson, passes, nearTurn, deepTurn, output)) {
                state.SkipWithError(
                    ("node or satellite.js cannot run (make bench installs them): " + output)
                        .c_str());
                return;
            }
            nearJs = std::min(nearJs, nearTurn);
            deepJs = std::min(deepJs, deepTurn);
            nearOurs = std::min(nearOurs, OursPerCall(nearPass, nearCalls, passes));
            deepOurs = std::min(deepOurs, OursPerCall(deepPass, deepCalls, passes));
        }
        state.counters["sgp4_ns"] = nearOurs;
        state.counters["sgp4_satellite_js_ns"] = nearJs;
        state.counters["sgp4_ratio"] = nearJs / nearOurs;
        state.counters["sdp4_ns"] = deepOurs;
        state.counters["sdp4_satellite_js_ns"] = deepJs;
        state.counters["sdp4_ratio"] = deepJs / deepOurs;
        std::printf("SGP4 near-Earth: %.0f ns a call, satellite.js %.0f ns: %.1f times as fast\n"
                    "SDP4 deep-space: %.0f ns a call, satellite.js %.0f ns: %.1f times as fast\n",
                    nearOurs, nearJs, nearJs / nearOurs, deepOurs, deepJs, deepJs / deepOurs);
    }
    if (pinned)
        sched_setaffinity(0, sizeof all, &all);
}

// Three sets of each kind over a day, minute by minute.
void BM_AgainstSatelliteJs(benchmark::State& state) {
    const std::vector<ModelRecord> nearRecords = Records(NEAR_EARTH_SETS);
    const std::vector<ModelRecord> deepRecords = Records(DEEP_SPACE_SETS);
    CompareWithSatelliteJs(
        state, JsonPairs(NEAR_EARTH_SETS), JsonPairs(DEEP_SPACE_SETS),
        [&] { return PropagateAll(nearRecords); }, nearRecords.size() * TIMES,
        [&] { return PropagateAll(deepRecords); }, deepRecords.size() * TIMES);
}
BENCHMARK(BM_AgainstSatelliteJs)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every set of the verification set the model takes, at the reference's times.
void BM_AgainstSatelliteJsOnTheVerificationSet(benchmark::State& state) {
    const std::vector<TimedSet> all = VerificationSets();
    std::vector<TimedSet> nearSets = OfKind(all, false);
    std::vector<TimedSet> deepSets = OfKind(all, true);
    const auto calls = [](const std::vector<TimedSet>& sets) {
        std::size_t n = 0;
        for (const TimedSet& set : sets)
            n += set.times.size();
        return n;
    };
    CompareWithSatelliteJs(
        state, JsonTimedSets(nearSets), JsonTimedSets(deepSets),
        [&] { return PropagateTimed(nearSets); }, calls(nearSets),
        [&] { return PropagateTimed(deepSets); }, calls(deepSets));
}
BENCHMARK(BM_AgainstSatelliteJsOnTheVerificationSet)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
