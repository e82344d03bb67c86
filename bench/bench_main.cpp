// The main of every benchmark program: runs the benchmarks as Google Benchmark's own main does,
// and ends with status 1 when one of them reported an error, so that `make bench` fails when a
// benchmark cannot run.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vector>

namespace {

// The console report, counting the runs that ended in an error.
class ErrorCountingReporter : public benchmark::ConsoleReporter {
  public:
    explicit ErrorCountingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred)
                ++errors;
        ConsoleReporter::ReportRuns(runs);
    }

    int errors = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    ErrorCountingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors == 0 ? 0 : 1;
}
