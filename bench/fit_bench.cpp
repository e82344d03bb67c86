// The batch fit over generated files of three-point passes: passes per second with given and
// with searched heights on one thread and several, and the peak memory of the program for
// 10^4 and 10^6 passes streamed through a pipe, alone and held for --join. The join over a
// generated file of objects seen on several passes: passes per second with and without --join.

#include "child_peak.h"
#include "commands/fit_command.h"
#include "synthetic_lines.h"
#include "synthetic_pass.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int64_t FILE_PASSES = 100000;

// The three J2000 lines of one pass of an eccentric LEO orbit that the three-point method
// solves from every rung of the height ladder but the lowest.
const std::vector<std::string>& PassLines() {
    static const std::vector<std::string> lines = [] {
        const TrueOrbit orbit{13.5, 0.05, 98, 70, 30, 106};
        return std::vector<std::string>{IodLineOf(orbit, 0, -120), IodLineOf(orbit, 0, 0),
                                        IodLineOf(orbit, 0, 120)};
    }();
    return lines;
}

// Pass k: the same lines under object number k modulo 100000, so that every pass is its own.
void WritePasses(int64_t count, std::FILE* out) {
    std::vector<std::string> lines = PassLines();
    for (int64_t k = 0; k < count; ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%05lld", static_cast<long long>(k % 100000));
        for (std::string& line : lines) {
            line.replace(0, 5, number);
            std::fputs(line.c_str(), out);
        }
    }
}

// The objects of the join file, each seen on JOIN_PASSES passes of JOIN_POINTS points.
const int JOIN_OBJECTS = 2000;
const int JOIN_PASSES = 5;
const int JOIN_POINTS = 4;

// Object k of `objects`: a low eccentric orbit, its plane and phase turned with k, drifting
// at its J2 rates; passes one revolution apart (99 minutes), points 20 s apart, all objects'
// pass j written before any pass j + 1, as observers' files run in time.
void WriteJoinPasses(int objects, std::FILE* out) {
    const TrueOrbit first{14.5, 0.02, 53.0, 120.0, 80.0, 10.0};
    const double periodSeconds = 86400.0 / first.meanMotion;
    for (int j = 0; j < JOIN_PASSES; ++j)
        for (int k = 0; k < objects; ++k) {
            TrueOrbit orbit = first;
            orbit.raan += 0.01 * k;
            orbit.meanAnomaly += 0.001 * k;
            const SecularDrift drift = J2DriftOf(orbit);
            for (int i = 0; i < JOIN_POINTS; ++i) {
                const double seconds = j * periodSeconds + 20.0 * i - 30.0;
                const std::string line =
                    IodLineOf(DriftedBy(orbit, drift, seconds / 60), k % 100000, seconds);
                std::fputs(line.c_str(), out);
            }
        }
}

struct BenchFiles {
    std::filesystem::path folder;
    std::string observations;
    std::string joined; // the join file
    std::string stations;
};

// The folder to remove at exit, kept where no destructor runs before the removal.
char folderToRemove[64] = "";

void RemoveFiles() {
    if (folderToRemove[0] != '\0')
        std::filesystem::remove_all(folderToRemove);
}

const BenchFiles& Files() {
    static const BenchFiles files = [] {
        char name[] = "/tmp/tarnex-bench-fit-XXXXXX";
        BenchFiles made;
        made.folder = mkdtemp(name) ? name : "/tmp";
        made.observations = (made.folder / "passes.iod").string();
        made.joined = (made.folder / "joined.iod").string();
        made.stations = (made.folder / "stations.txt").string();
        std::ofstream(made.stations) << SYNTHETIC_STATION;
        std::FILE* out = std::fopen(made.observations.c_str(), "w");
        if (out) {
            WritePasses(FILE_PASSES, out);
            std::fclose(out);
        }
        out = std::fopen(made.joined.c_str(), "w");
        if (out) {
            WriteJoinPasses(JOIN_OBJECTS, out);
            std::fclose(out);
        }
        std::snprintf(folderToRemove, sizeof folderToRemove, "%s", made.folder.c_str());
        std::atexit(RemoveFiles);
        return made;
    }();
    return files;
}

// Runs `tarnex fit` with `arguments` once an iteration, its output discarded; an error when it
// fails, or when `allSolved` and a pass is not solved.
void RunFitEachIteration(benchmark::State& state, const std::vector<std::string>& arguments,
                         bool allSolved) {
    std::ifstream none;
    std::ofstream discard("/dev/null");
    for (auto _ : state) {
        const int status = RunFitCommand(arguments, FitStreams{&none, &discard, &discard, false});
        if (status == FIT_USAGE_ERROR || (allSolved && status != FIT_ALL_SOLVED))
            state.SkipWithError("not every pass solved");
    }
}

// Arguments: 1 to search the heights, 0 to give them; the thread count.
void BM_FitFile(benchmark::State& state) {
    const BenchFiles& files = Files();
    std::vector<std::string> arguments = {"--sites", files.stations, "--threads",
                                          std::to_string(state.range(1))};
    if (state.range(0) == 0) {
        arguments.push_back("--heights");
        arguments.push_back("1000,1000");
    }
    arguments.push_back(files.observations);
    RunFitEachIteration(state, arguments, true);
    state.SetItemsProcessed(state.iterations() * FILE_PASSES); // items: passes
    state.SetLabel(state.range(0) ? "height search" : "--heights");
}
BENCHMARK(BM_FitFile)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->ArgNames({"search", "threads"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The join file fitted pass by pass (join 0) or joined by object (join 1), the heights searched;
// the thread count.
void BM_FitJoinFile(benchmark::State& state) {
    const BenchFiles& files = Files();
    std::vector<std::string> arguments = {"--sites", files.stations, "--threads",
                                          std::to_string(state.range(1))};
    if (state.range(0) == 1)
        arguments.push_back("--join");
    arguments.push_back(files.joined);
    // Alone, some passes of four points leave the orbit undetermined.
    RunFitEachIteration(state, arguments, false);
    state.SetItemsProcessed(state.iterations() * JOIN_OBJECTS * JOIN_PASSES); // items: passes
    state.SetLabel(state.range(0) ? "--join" : "pass by pass");
}
BENCHMARK(BM_FitJoinFile)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->ArgNames({"join", "threads"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Peak resident memory of `tarnex fit --heights` fed `passes` passes through a pipe, with
// --join (join 1: every pass an object of its own, so that the held passes are what is
// measured) or without: the program's own, read as it exits (wait4's figure would carry this
// process's memory too).
void BM_FitPeakMemory(benchmark::State& state) {
    const BenchFiles& files = Files();
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = StartWatched([&] {
            dup2(pipeEnds[0], STDIN_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            std::FILE* null = std::fopen("/dev/null", "w");
            if (null)
                dup2(fileno(null), STDOUT_FILENO);
            const char* join = state.range(1) ? "--join" : static_cast<char*>(nullptr);
            execl(TARNEX_BINARY, "tarnex", "fit", "--sites", files.stations.c_str(), "--heights",
                  "1000,1000", "--threads", "2", join, static_cast<char*>(nullptr));
        });
        close(pipeEnds[0]);
        if (child < 0) {
            close(pipeEnds[1]);
            state.SkipWithError("the program could not be started");
            return;
        }
        std::FILE* in = fdopen(pipeEnds[1], "w");
        WritePasses(state.range(0), in);
        std::fclose(in);
        const ChildPeak peak = WaitWatched(child);
        if (!WIFEXITED(peak.status) || WEXITSTATUS(peak.status) != 0)
            state.SkipWithError("the program did not solve every pass");
        state.counters["peak_MB"] = static_cast<double>(peak.kilobytes) / 1024.0;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The peak memory the benchmark above would give `/bin/true` started from this process holding
// 100 MB: the program's own (true_MB, about 1 MB) against wait4's ru_maxrss (wait4_MB, the
// 100 MB of this process and more).
void BM_PeakMemoryOfTrue(benchmark::State& state) {
    std::vector<char> held(100 << 20, 1);
    for (auto _ : state) {
        const ChildPeak peak = WaitWatched(
            StartWatched([] { execl("/bin/true", "true", static_cast<char*>(nullptr)); }));
        state.counters["true_MB"] = static_cast<double>(peak.kilobytes) / 1024.0;
        const pid_t child = fork();
        if (child == 0) {
            execl("/bin/true", "true", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        state.counters["wait4_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    benchmark::DoNotOptimize(held.data());
}
BENCHMARK(BM_PeakMemoryOfTrue)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FitPeakMemory)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->ArgNames({"passes", "join"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
