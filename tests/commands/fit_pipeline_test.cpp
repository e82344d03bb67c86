#include "commands/fit_command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

const std::string STATION = "0433 GR  -33.9406   18.5129     10    Greg Roberts\n";

// Six video points of one pass (solved as a circle), its object number in columns 1-5.
const char* const PASS_LINES[] = {
    "21949 92 023A   0433 F 20010503164625930 56 15 1344516-405832 57 S+070 05\n",
    "21949 92 023A   0433 F 20010503164500580 56 15 1236106-170228 57 S+072 05\n",
    "21949 92 023A   0433 F 20010503164631860 56 15 1350493-422005 57 S+065 05\n",
    "21949 92 023A   0433 F 20010503164705040 56 15 1426316-485025 57 S+065 05\n",
    "21949 92 023A   0433 F 20010503164710910 56 15 1433182-494854 57 S+065 05\n",
    "21949 92 023A   0433 F 20010503164726900 56 15 1452246-521201 57 S+065 05\n"};

// An input that never ends: the pass over and over, each time under the next object number,
// so that every repeat is a pass of its own.
struct EndlessPasses : std::streambuf {
    std::string text;
    long long next = 0; // object number of the next repeat
    int_type underflow() override {
        text.clear();
        char number[8];
        std::snprintf(number, sizeof number, "%05lld", next++ % 100000);
        for (const char* line : PASS_LINES)
            text += std::string(number) + (line + 5);
        setg(text.data(), text.data(), text.data() + text.size());
        return traits_type::to_int_type(text[0]);
    }
};

// SIGPIPE ignored while it lives, as a program writing into a pipe with it ignored has it.
struct SigpipeIgnored {
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~SigpipeIgnored() {
        std::signal(SIGPIPE, before);
    }
};

// The pass under `count` object numbers from `first`, each a pass of its own.
std::string ManyPasses(int count, int first = 0) {
    std::string text;
    for (int k = first; k < first + count; ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%05d", k % 100000);
        for (const char* line : PASS_LINES)
            text += std::string(number) + (line + 5);
    }
    return text;
}

// A folder of its own for a test's files, gone with it.
struct TestFolder {
    std::filesystem::path path;
    explicit TestFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("tarnex-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TestFolder() {
        std::filesystem::remove_all(path);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string file = (path / name).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

// A results stream that counts how often it is flushed.
struct CountingBuffer : std::stringbuf {
    int flushes = 0;
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

} // namespace

// A write that fails (a full disk, a pipe whose reader has gone) ends the run at once with
// status 2 and the system's reason, whether the input is short (the failure shows when the
// results are flushed at the end) or never ends (it must not be read on).
TEST(RunFitCommand, StopsAtTheFirstFailedWriteWithTheSystemsReason) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnex-pipeline-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string sites = (folder / "sites.txt").string();
    std::ofstream(sites) << STATION;
    const SigpipeIgnored ignored;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]); // no reader: every write to the pipe fails with EPIPE
    const std::string closedPipe = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    struct Case {
        const char* name;
        std::string target; // where the results go
        int reason;         // errno of the failure
        bool endless;       // the input never ends
    };
    const Case cases[] = {
        {"full disk, one pass", "/dev/full", ENOSPC, false},
        {"full disk, endless input", "/dev/full", ENOSPC, true},
        {"closed pipe, endless input", closedPipe, EPIPE, true},
    };
    for (const Case& c : cases) {
        for (const char* threads : {"1", "2"}) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + threads);
            std::ofstream out(c.target);
            ASSERT_TRUE(out.is_open());
            std::ostringstream error;
            EndlessPasses endless;
            std::string onePass;
            for (const char* line : PASS_LINES)
                onePass += line;
            std::istringstream finite(onePass);
            std::istream endlessInput(&endless);
            std::istream& input = c.endless ? endlessInput : finite;
            const int status = RunFitCommand({"--sites", sites, "--threads", threads},
                                             FitStreams{&input, &out, &error, false});
            EXPECT_EQ(status, FIT_USAGE_ERROR);
            EXPECT_EQ(error.str(), std::string("tarnex: the results could not be written: ") +
                                       std::strerror(c.reason) + "\n");
        }
    }
    close(pipeEnds[1]);
    std::filesystem::remove_all(folder);
}

// A regular file is read and parsed on a thread of its own when there are several threads:
// the results, the messages (malformed lines and an unknown station on either side of the
// blocks handed over, a NUL byte at the end) and the status are those of one thread.
TEST(RunFitCommand, ReadingAheadGivesWhatReadingInTurnGives) {
    const TestFolder folder("read-ahead");
    const std::string sites = folder.Write("sites.txt", STATION);
    std::string text = ManyPasses(170); // 1,020 lines
    text += "21949 92 023A   0433 F 20011303164625930 56 15 1344516-405832 57 S+070 05\n"; // 1021
    text += ManyPasses(30, 500);
    text += "21949 92 023A   9999 F 20010503164625930 56 15 1344516-405832 57 S+070 05\n";
    text += ManyPasses(200, 700);
    text += std::string("\0", 1);
    const std::string file = folder.Write("passes.iod", text);
    struct Run {
        int status;
        std::string out, error;
    };
    const auto run = [&](const char* threads) {
        std::istringstream none;
        std::ostringstream out, error;
        const int status = RunFitCommand({"--sites", sites, "--threads", threads, file},
                                         FitStreams{&none, &out, &error, false});
        return Run{status, out.str(), error.str()};
    };
    const Run one = run("1");
    EXPECT_NE(one.error.find(file + ":1021: "), std::string::npos) << one.error;
    EXPECT_NE(one.error.find(file + ":1202: station 9999"), std::string::npos) << one.error;
    EXPECT_NE(one.error.find(file + ":2403: "), std::string::npos) << one.error;
    for (const char* threads : {"2", "5"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        const Run many = run(threads);
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.error, one.error);
    }
}

// A failed write ends the run while a large file is still being read ahead: the reading
// thread is stopped, and the status and message are those of any failed write.
TEST(RunFitCommand, StopsReadingAheadAtTheFirstFailedWrite) {
    const TestFolder folder("read-ahead-full");
    const std::string sites = folder.Write("sites.txt", STATION);
    const std::string file = folder.Write("passes.iod", ManyPasses(20000));
    std::ofstream out("/dev/full");
    ASSERT_TRUE(out.is_open());
    std::istringstream none;
    std::ostringstream error;
    const int status = RunFitCommand({"--sites", sites, "--threads", "3", file},
                                     FitStreams{&none, &out, &error, false});
    EXPECT_EQ(status, FIT_USAGE_ERROR);
    EXPECT_EQ(error.str(), std::string("tarnex: the results could not be written: ") +
                               std::strerror(ENOSPC) + "\n");
}

// Passes without a problem write nothing to the error stream, which is tied to the results as
// the standard error is to the standard output: the results are not flushed at every pass.
TEST(RunFitCommand, DoesNotFlushTheResultsAtEveryPass) {
    const TestFolder folder("flushes");
    const std::string sites = folder.Write("sites.txt", STATION);
    std::istringstream input(ManyPasses(50));
    CountingBuffer results;
    std::ostream out(&results);
    std::ostringstream error;
    error.tie(&out);
    ASSERT_EQ(RunFitCommand({"--sites", sites}, FitStreams{&input, &out, &error, false}),
              FIT_ALL_SOLVED);
    EXPECT_EQ(error.str(), "");
    EXPECT_LE(results.flushes, 2);
}
