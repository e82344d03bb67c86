// Identification against a catalogue of 30,000 objects: the real catalogue of tests/data/elsets
// and, to fill it, objects made from its sets with their planes and phases turned at random,
// each with two sets (at the start of the window of passes and half a month on), so that every
// object has a set within the age limit of every pass. The passes are the real ones of that
// window (2010 February 26 to March 27). Reported: the time a pass on one thread and on two,
// with and without the screens, the share of passes identified and of those named after another
// object, and the catalogue's bytes a set beyond the model's records.

#include "elsets_data.h"
#include "identify/identify_pass.h"
#include "identify/sight_lines.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

const std::size_t OBJECTS = 30000;
const double WINDOW_START_JD = 2455253.5; // 2010 February 26, 0h UTC
const double WINDOW_END_JD = 2455282.5;   // 2010 March 27
const double SECOND_SET_DAYS = 15;

// The real catalogue and objects made from it, numbered from 100000 on.
Catalog MakeCatalog() {
    std::vector<std::string> messages;
    const Catalog real = ElsetsCatalog(messages);
    CatalogDraft draft;
    for (const CatalogObject& object : real.objects)
        for (uint32_t i = 0; i < object.setCount; ++i)
            AddSet(draft, object.number, object.name, real.sets[object.firstSet + i].elements,
                   "catalog.tle");
    std::mt19937_64 random(20100301);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * M_PI);
    std::uniform_int_distribution<std::size_t> pick(0, real.objects.size() - 1);
    for (std::size_t k = real.objects.size(); k < OBJECTS; ++k) {
        const CatalogObject& model = real.objects[pick(random)];
        MeanElements e = real.sets[model.firstSet + model.setCount - 1].elements;
        e.raan = turn(random);
        e.argPerigee = turn(random);
        e.meanAnomaly = turn(random);
        const int32_t number = static_cast<int32_t>(100000 + k);
        for (const double days : {0.0, SECOND_SET_DAYS}) {
            e.epochJd = WINDOW_START_JD - 1.0 + days;
            e.epochFraction = 0.0;
            AddSet(draft, number, model.name, e, "made");
        }
    }
    CatalogCounts counts;
    return FinishCatalog(std::move(draft), messages, counts);
}

const Catalog& TheCatalog() {
    static const Catalog catalog = MakeCatalog();
    return catalog;
}

// A real pass of the window with its number masked, and that number.
struct WindowPass {
    Pass pass;
    int32_t object = 0;
};

const std::vector<WindowPass>& WindowPasses() {
    static const std::vector<WindowPass> passes = [] {
        std::vector<WindowPass> inWindow;
        for (Pass pass : ElsetsPasses()) {
            const SightLine first = SightLinesOf(pass).front();
            const double jd = first.instant.julianDayNumber + first.instant.dayFraction;
            if (jd >= WINDOW_START_JD && jd < WINDOW_END_JD) {
                const int32_t object = std::stoi(pass.object);
                pass.object = "99999";
                inWindow.push_back({pass, object});
            }
        }
        return inWindow;
    }();
    return passes;
}

benchmark::Counter PerThread(double value) {
    return benchmark::Counter(value, benchmark::Counter::kAvgThreads);
}

void Identify(benchmark::State& state, bool screen) {
    const Catalog& catalog = TheCatalog();
    const std::vector<WindowPass>& passes = WindowPasses();
    IdentifyOptions options;
    options.screen = screen;
    std::size_t next = static_cast<std::size_t>(state.thread_index());
    int64_t identified = 0, wrong = 0;
    for (auto _ : state) {
        const WindowPass& one = passes[next % passes.size()];
        const Identification result = IdentifyPass(one.pass, catalog, options);
        identified += result.identified >= 0;
        wrong += result.identified >= 0 && result.identified != one.object;
        benchmark::DoNotOptimize(result);
        next += static_cast<std::size_t>(state.threads());
    }
    state.SetItemsProcessed(state.iterations());
    const double iterations = static_cast<double>(state.iterations());
    state.counters["passes"] = PerThread(static_cast<double>(passes.size()));
    state.counters["objects"] = PerThread(static_cast<double>(catalog.objects.size()));
    state.counters["identified_share"] = PerThread(static_cast<double>(identified) / iterations);
    state.counters["named_wrongly_share"] = PerThread(static_cast<double>(wrong) / iterations);
}

// A pass against every object: the screens, then the model for the few that pass them.
void BM_IdentifyPass(benchmark::State& state) {
    Identify(state, true);
}
BENCHMARK(BM_IdentifyPass)->Unit(benchmark::kMillisecond)->Threads(1)->Threads(2)->UseRealTime();

// The same with every set scored by the model, for comparison.
void BM_IdentifyPassUnscreened(benchmark::State& state) {
    Identify(state, false);
}
BENCHMARK(BM_IdentifyPassUnscreened)->Unit(benchmark::kMillisecond)->Iterations(4);

// Reading the catalogue into its prepared form, and what it holds beyond the model's records.
void BM_FinishCatalog(benchmark::State& state) {
    const Catalog& catalog = TheCatalog();
    CatalogDraft template_;
    for (const CatalogObject& object : catalog.objects)
        for (uint32_t i = 0; i < object.setCount; ++i)
            AddSet(template_, object.number, object.name,
                   catalog.sets[object.firstSet + i].elements, "made");
    for (auto _ : state) {
        CatalogDraft draft = template_;
        std::vector<std::string> messages;
        CatalogCounts counts;
        benchmark::DoNotOptimize(FinishCatalog(std::move(draft), messages, counts));
    }
    state.counters["sets"] = static_cast<double>(catalog.sets.size());
    state.counters["model_record_bytes"] = static_cast<double>(sizeof(ModelRecord));
    state.counters["bytes_per_set_beyond_records"] =
        static_cast<double>(CatalogOverheadBytes(catalog)) /
        static_cast<double>(catalog.sets.size());
}
BENCHMARK(BM_FinishCatalog)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
