// `tarnex predict` as a run: 10^4 element sets (the repository's catalogue of real sets, read
// again from its start until there are 10^4) at 1440 times a minute apart, the table written
// to a stream that only counts, on 1 and 2 threads. The sets are dated to the day predicted
// (their epochs rewritten, their orbits as they are), as a current catalogue is; a run over the
// sets as published, years from their epochs, shows what the deep-space sets' resonance
// integration from the epoch costs. Reports the sets x times predicted a second (a set the model
// refuses stops at its first refused time, so its later times are not counted).

#include "commands/predict_command.h"
#include "elsets/fields.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int SETS = 10000;

// A stream buffer that keeps nothing and counts the lines written through it.
class LineCounter : public std::streambuf {
  public:
    long long lines = 0;

  protected:
    int overflow(int c) override {
        lines += c == '\n' ? 1 : 0;
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i)
            lines += text[i] == '\n' ? 1 : 0;
        return count;
    }
};

// The catalogue's sets (name line and two lines each, after its comment) repeated until there
// are `count` of them, in a file of the temporary folder; with `epoch` ("09335.00000000") the
// epoch of each is that, its checksum made again.
std::string SetsFile(std::size_t count, const std::string& epoch) {
    std::ifstream catalogue(TARNEX_SOURCE_DIR "/tests/data/elsets/catalog.tle");
    std::vector<std::string> lines;
    for (std::string line; std::getline(catalogue, line);)
        if (!line.starts_with("#"))
            lines.push_back(line);
    const std::size_t sets = lines.size() / 3;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tarnex-predict-bench-" + std::to_string(getpid()) + ".tle"))
                                 .string();
    std::ofstream out(path);
    for (std::size_t i = 0; i < count && sets > 0; ++i) {
        std::string line1 = lines[i % sets * 3 + 1];
        if (!epoch.empty() && line1.size() >= 69) {
            line1.replace(18, 14, epoch);
            line1[68] = static_cast<char>('0' + LineChecksum(line1));
        }
        out << lines[i % sets * 3] << "\n" << line1 << "\n" << lines[i % sets * 3 + 2] << "\n";
    }
    return path;
}

// Predicts the sets of `path` over 2009-12-01 on state.range(0) threads.
void PredictDay(benchmark::State& state, const std::string& path) {
    const std::string sites = TARNEX_SOURCE_DIR "/tests/predict/data/sites.txt";
    long long points = 0;
    for (auto _ : state) {
        LineCounter counter;
        std::ostream output(&counter);
        std::ostringstream error;
        const int status = RunPredictCommand(
            {"--tle", path, "--sites", sites, "--station", "4353", "--from", "2009-12-01T00:00:00Z",
             "--to", "2009-12-01T23:59:00Z", "--threads", std::to_string(state.range(0))},
            {&output, &error});
        if (status == PREDICT_USAGE_ERROR) {
            state.SkipWithError(error.str().c_str());
            break;
        }
        points += counter.lines - 2; // the heading's two lines
    }
    std::filesystem::remove(path);
    state.counters["sets_x_times/s"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

void BM_PredictTable(benchmark::State& state) {
    PredictDay(state, SetsFile(SETS, "09335.00000000"));
}
BENCHMARK(BM_PredictTable)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A tenth of the sets, as published: most epochs lie months to years before the day.
void BM_PredictTableFarFromEpochs(benchmark::State& state) {
    PredictDay(state, SetsFile(SETS / 10, ""));
}
BENCHMARK(BM_PredictTableFarFromEpochs)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
