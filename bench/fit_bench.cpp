// The batch fit over generated files of three-point passes: passes per second with given and
// with searched heights on one thread and several, and the peak memory of the program for
// 10^4 and 10^6 passes streamed through a pipe.

#include "child_peak.h"
#include "commands/fit_command.h"
#include "synthetic_lines.h"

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

struct BenchFiles {
    std::filesystem::path folder;
    std::string observations;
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
        made.stations = (made.folder / "stations.txt").string();
        std::ofstream(made.stations) << SYNTHETIC_STATION;
        std::FILE* out = std::fopen(made.observations.c_str(), "w");
        if (out) {
            WritePasses(FILE_PASSES, out);
            std::fclose(out);
        }
        std::snprintf(folderToRemove, sizeof folderToRemove, "%s", made.folder.c_str());
        std::atexit(RemoveFiles);
        return made;
    }();
    return files;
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
    std::ifstream none;
    std::ofstream discard("/dev/null");
    for (auto _ : state) {
        const int status = RunFitCommand(arguments, FitStreams{&none, &discard, &discard, false});
        if (status != FIT_ALL_SOLVED)
            state.SkipWithError("not every pass solved");
    }
    state.SetItemsProcessed(state.iterations() * FILE_PASSES); // items: passes
    state.SetLabel(state.range(0) ? "height search" : "--heights");
}
BENCHMARK(BM_FitFile)
    ->ArgsProduct({{0, 1}, {1, 2, 4}})
    ->ArgNames({"search", "threads"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Peak resident memory of `tarnex fit --heights` fed `passes` passes through a pipe: the
// program's own, read as it exits (wait4's figure would carry this process's memory too).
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
            execl(TARNEX_BINARY, "tarnex", "fit", "--sites", files.stations.c_str(), "--heights",
                  "1000,1000", "--threads", "2", static_cast<char*>(nullptr));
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
    ->Arg(10000)
    ->Arg(1000000)
    ->ArgName("passes")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
