/*
 * Measures the reading of observation lines in three formats, the conversion of one measured
 * direction to TEME of date, and the parsing of a station list. The three line benchmarks differ
 * only in the text they hand to one shared loop, whose rate is in lines.
 */
#include "observations/frames.h"
#include "observations/line_reader.h"
#include "observations/stations.h"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads `lines` over and over through one state; reports lines per second.
void ReadLines(benchmark::State& state, const std::vector<std::string>& lines) {
    // Lives outside the timed loop, so whatever a line leaves in it is still there for the next
    // line and the next pass.
    ReaderState reader;
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(ReadObservationLine(line, reader));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

void BM_ReadIodLine(benchmark::State& state) {
    ReadLines(state, {"23908 96 029C   4171 E 20200316192205771 17 25 1216076+260652 37 S",
                      "21949 92 023A   0433 F 20010503164625930 56 15 1344516-405832 57 S+070 05"});
}
BENCHMARK(BM_ReadIodLine);

void BM_ReadUkLine(benchmark::State& state) {
    ReadLines(state, {"0401401267504050320170296  010  12102706  +36412   50 5"});
}
BENCHMARK(BM_ReadUkLine);

void BM_ReadRdeLine(benchmark::State& state) {
    // All four lines count as items, the two short leading ones included.
    ReadLines(state, {"2420 0309 0.211 1204", "03", "0300203 195141.71 005932+313611 4.4 4.4 0 S",
                      "8502002 195853.74 010744+311633 5.1 5.1 0 S"});
}
BENCHMARK(BM_ReadRdeLine);

// One J2000 direction to TEME of date: the ERFA precession, nutation and time scales.
void BM_ToTemeOfDate(benchmark::State& state) {
    ReaderState reader;
    // Read once before the loop, which keeps parsing out of the time per conversion.
    const Measurement m =
        ReadObservationLine("23908 96 029C   4171 E 20200316192205771 17 25 1216076+260652 37",
                            reader)
            .measurement;
    for (auto _ : state)
        benchmark::DoNotOptimize(ToTemeOfDate(m));
}
BENCHMARK(BM_ToTemeOfDate);

void BM_ReadStationList(benchmark::State& state) {
    std::string text;
    // Numbers run from 1000 to 1999: four digits each, no duplicates.
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(1000 + i) + " CB   52.8344    6.3785     10    Cees Bassa\n";
    for (auto _ : state) {
        // Reading uses up the stream, so every iteration builds a new one, and that copy of the
        // text is timed too.
        std::istringstream in(text);
        benchmark::DoNotOptimize(ReadStationList(in, "sites.txt"));
    }
    // Must match the count of lines built above.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadStationList);

} // namespace
