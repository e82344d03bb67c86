// Timings of the whole program: start-up to the introductory box, and a solved case from its
// last key to the results screen, headless and through the ncurses backend; and the bytes that
// backend sends for the first screen, for the results screen and for one character typed into
// the observation form. Only the measured span is timed: typing the keys is not.

#include "bench/common_terminal.h"
#include "driver/case_driver.h"
#include "tests/support/case_file.h"
#include "ui/ncurses_backend.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string INTRODUCTION = "Computes orbital elements from three observations";
const std::string RESULTS = "Output Data";

// Continue in the introductory box, No to the load offer.
const std::vector<Key> OPENING{Key::Enter, Key::Tab, Key::Enter};

constexpr std::size_t CALLER_STARTS = static_cast<std::size_t>(-1);

// Thrown from WaitForKey to leave the case loop once the run has what it measures.
struct RunOver {};

// What a timed run types and waits for.
struct RunPlan {
    std::vector<Key> keys;
    std::size_t startKey = CALLER_STARTS; // the key whose delivery starts the clock
    std::string awaited;                  // the text whose first showing stops it; "": none
};

// What a timed run saw.
struct RunTimes {
    Clock::time_point start{}; // set by the caller unless the plan has a start key
    Clock::time_point stop{};  // when the screen showing the awaited text was presented
    bool stopped = false;
    ScreenCells awaitedScreen;     // that screen
    long bytesBeforeAwaited = 0;   // bytes sent to the terminal before it was presented
    long bytesAfterAwaited = 0;    // and after
    std::vector<long> bytesAtWait; // bytes sent before each wait for input, from the first
};

// Delivers the plan's keys and times the plan's span, passing every screen on to an ncurses
// backend when one is given. Ends the run (RunOver) at the first wait for input after the
// awaited screen, or when the keys run out.
class TimingBackend : public Backend {
  public:
    TimingBackend(const RunPlan& plan, RunTimes& times, NcursesBackend* terminal,
                  const FileTerminal* file)
        : plan_(plan), times_(times), terminal_(terminal), file_(file),
          counting_(plan.startKey == CALLER_STARTS) {}

    void Present(const ScreenCells& screen) override {
        if (terminal_ != nullptr)
            terminal_->Present(screen);
        const Clock::time_point now = Clock::now();
        const long before = bytes_;
        if (file_ != nullptr)
            bytes_ = BytesWritten(*file_);
        if (counting_ && !times_.stopped && !plan_.awaited.empty() &&
            Shows(screen, plan_.awaited)) {
            times_.stop = now;
            times_.stopped = true;
            times_.awaitedScreen = screen;
            times_.bytesBeforeAwaited = before;
            times_.bytesAfterAwaited = bytes_;
        }
    }

    Key WaitForKey() override {
        times_.bytesAtWait.push_back(bytes_);
        if (times_.stopped || next_ >= plan_.keys.size())
            throw RunOver{};
        const Key key = plan_.keys[next_];
        if (next_++ == plan_.startKey) {
            counting_ = true;
            times_.start = Clock::now();
        }
        return key;
    }

    void Bell() override {
        if (terminal_ != nullptr)
            terminal_->Bell();
    }

    void SetMouse(bool on) override {
        if (terminal_ != nullptr)
            terminal_->SetMouse(on);
    }

  private:
    // Whether any row of the screen holds `text` (ASCII).
    static bool Shows(const ScreenCells& screen, const std::string& text) {
        for (const auto& row : screen.cells) {
            std::string line;
            for (const Cell& cell : row)
                line += cell.character < 0x80 ? static_cast<char>(cell.character) : '?';
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    const RunPlan& plan_;
    RunTimes& times_;
    NcursesBackend* terminal_;
    const FileTerminal* file_;
    bool counting_;
    std::size_t next_ = 0;
    long bytes_ = 0;
};

// Runs the case loop on the current backend until that backend ends it.
void RunUntilOver(DriverState& driver) {
    try {
        std::ignore = RunCaseDriver(driver); // the keys never reach the end of the program
    } catch (const RunOver&) {
    }
}

double Seconds(const RunTimes& times) {
    return std::chrono::duration<double>(times.stop - times.start).count();
}

// The keys of a case of the case folder typed from the start up to the Enter that accepts
// observation 3, and that Enter as the start key.
RunPlan CasePlan(const std::string& caseName) {
    const CaseFile file = ReadCase(caseName);
    RunPlan plan;
    plan.keys = OPENING;
    int lastForm = 0;
    Append(plan.keys, CaseEntryKeys(file, lastForm));
    plan.startKey = plan.keys.size() - 1;
    plan.awaited = RESULTS;
    return plan;
}

// One run of the case loop on the plan: headless, or through an ncurses backend writing into
// `file` when one is given. Returns what it saw.
RunTimes RunPlanned(const RunPlan& plan, FileTerminal* file) {
    RunTimes times;
    std::unique_ptr<NcursesBackend> terminal;
    if (file != nullptr)
        terminal = std::make_unique<NcursesBackend>(file->output, file->input);
    TimingBackend timing(plan, times, terminal.get(), file);
    UseBackend(&timing);
    DriverState driver;
    RunUntilOver(driver);
    UseBackend(nullptr);
    if (terminal != nullptr)
        terminal->Close();
    return times;
}

void BM_StartUpHeadless(benchmark::State& state) {
    const RunPlan plan{{}, CALLER_STARTS, INTRODUCTION};
    for (auto _ : state) {
        RunTimes times;
        TimingBackend timing(plan, times, nullptr, nullptr);
        DriverState driver;
        times.start = Clock::now();
        UseBackend(&timing);
        RunUntilOver(driver);
        if (!times.stopped) {
            state.SkipWithError("the introductory box never showed");
            break;
        }
        state.SetIterationTime(Seconds(times));
    }
    UseBackend(nullptr);
}
BENCHMARK(BM_StartUpHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);

// As the program starts: the backend on the terminal (here a file), the toolkit on it, the
// driver's state, the case loop up to the introductory box on the terminal.
void BM_StartUpNcurses(benchmark::State& state) {
    PrepareEnvironment();
    const RunPlan plan{{}, CALLER_STARTS, INTRODUCTION};
    FileTerminal file;
    long bytes = 0;
    for (auto _ : state) {
        const long before = BytesWritten(file);
        RunTimes times;
        times.start = Clock::now();
        auto terminal = std::make_unique<NcursesBackend>(file.output, file.input);
        TimingBackend timing(plan, times, terminal.get(), &file);
        UseBackend(&timing);
        DriverState driver;
        RunUntilOver(driver);
        UseBackend(nullptr);
        terminal->Close();
        if (!times.stopped) {
            state.SkipWithError("the introductory box never showed");
            break;
        }
        state.SetIterationTime(Seconds(times));
        bytes = times.bytesAfterAwaited - before;
    }
    state.counters["bytes_first_screen"] = benchmark::Counter(static_cast<double>(bytes));
    CloseFileTerminal(file);
}
BENCHMARK(BM_StartUpNcurses)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LastKeyToResultsHeadless(benchmark::State& state, const std::string& caseName) {
    const RunPlan plan = CasePlan(caseName);
    for (auto _ : state) {
        const RunTimes times = RunPlanned(plan, nullptr);
        if (!times.stopped) {
            state.SkipWithError("the results screen never showed");
            break;
        }
        state.SetIterationTime(Seconds(times));
    }
}
BENCHMARK_CAPTURE(BM_LastKeyToResultsHeadless, leo_circular_radec, "leo_circular_radec.case")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LastKeyToResultsHeadless, uneven_gaps_39_passes, "uneven_gaps.case")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same through the ncurses backend: the span ends once the results are on the terminal.
void BM_LastKeyToResultsNcurses(benchmark::State& state, const std::string& caseName) {
    PrepareEnvironment();
    const RunPlan plan = CasePlan(caseName);
    FileTerminal file;
    long bytes = 0;
    for (auto _ : state) {
        const RunTimes times = RunPlanned(plan, &file);
        if (!times.stopped) {
            state.SkipWithError("the results screen never showed");
            break;
        }
        state.SetIterationTime(Seconds(times));
        bytes = times.bytesAfterAwaited - times.bytesBeforeAwaited;
    }
    state.counters["bytes_results_screen"] = benchmark::Counter(static_cast<double>(bytes));
    CloseFileTerminal(file);
}
BENCHMARK_CAPTURE(BM_LastKeyToResultsNcurses, leo_circular_radec, "leo_circular_radec.case")
    ->UseManualTime()
    ->Iterations(200) // typing a whole case through ncurses takes about 12 ms
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LastKeyToResultsNcurses, uneven_gaps_39_passes, "uneven_gaps.case")
    ->UseManualTime()
    ->Iterations(200) // typing a whole case through ncurses takes about 12 ms
    ->Unit(benchmark::kMicrosecond);

// The results screen of a solved case drawn whole onto a blank terminal.
void BM_RedrawResultsScreen(benchmark::State& state) {
    PrepareEnvironment();
    const RunPlan plan = CasePlan("leo_circular_radec.case");
    const RunTimes solved = plan.keys.empty() ? RunTimes{} : RunPlanned(plan, nullptr);
    if (!solved.stopped) {
        state.SkipWithError("the results screen never showed");
        return;
    }
    const ScreenCells blank{};
    FileTerminal file;
    long bytes = 0;
    {
        NcursesBackend terminal(file.output, file.input);
        terminal.Present(blank);
        for (auto _ : state) {
            const long before = BytesWritten(file);
            const Clock::time_point start = Clock::now();
            terminal.Present(solved.awaitedScreen);
            const Clock::time_point stop = Clock::now();
            bytes += BytesWritten(file) - before;
            state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
            terminal.Present(blank);
        }
        terminal.Close();
    }
    state.counters["bytes_results_drawn"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
    CloseFileTerminal(file);
}
BENCHMARK(BM_RedrawResultsScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A digit typed into the latitude field of observation 1 and taken back, again and again.
void BM_TypeIntoObservationForm(benchmark::State& state) {
    PrepareEnvironment();
    constexpr std::size_t PAIRS = 2000;
    RunPlan plan{OPENING, CALLER_STARTS, ""};
    plan.keys.push_back(Key::Enter); // the first form offered
    const std::size_t firstTyped = plan.keys.size();
    for (std::size_t k = 0; k < PAIRS; ++k) {
        plan.keys.push_back(Char('5'));
        plan.keys.push_back(Key::Backspace);
    }
    FileTerminal file;
    double perCharacter = 0;
    double perBackspace = 0;
    for (auto _ : state) {
        const RunTimes times = RunPlanned(plan, &file);
        const std::vector<long>& sent = times.bytesAtWait;
        if (sent.size() != plan.keys.size() + 1) {
            state.SkipWithError("the observation form ended before the keys");
            break;
        }
        long characters = 0;
        long backspaces = 0;
        for (std::size_t k = firstTyped; k < plan.keys.size(); k += 2) {
            characters += sent[k + 1] - sent[k];
            backspaces += sent[k + 2] - sent[k + 1];
        }
        perCharacter = static_cast<double>(characters) / static_cast<double>(PAIRS);
        perBackspace = static_cast<double>(backspaces) / static_cast<double>(PAIRS);
    }
    state.counters["bytes_per_character"] = benchmark::Counter(perCharacter);
    state.counters["bytes_per_backspace"] = benchmark::Counter(perBackspace);
    CloseFileTerminal(file);
}
BENCHMARK(BM_TypeIntoObservationForm)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
