#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program of this build, beside the tests folder: <build>/tarnex.
std::string ProgramPath() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / "../../tarnex").lexically_normal().string();
}

struct Outcome {
    bool exited = false;
    int status = -1;
    std::string output; // what it wrote to its terminal, standard error included
};

// Runs the program on a terminal of its own with TERM set to `type`; killed after 10 s of
// silence.
Outcome RunOnPty(const std::string& program, const char* type) {
    Outcome outcome;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        return outcome;
    if (child == 0) {
        setenv("TERM", type, 1);
        // A sanitized build: curses keeps what it allocated for a terminal it cannot start.
        const char* options = getenv("ASAN_OPTIONS");
        const std::string asan = std::string(options ? options : "") + ":detect_leaks=0";
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        char buffer[256];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace

// Terminals the program cannot drive: one that curses does not know, and one without cursor
// addressing, where every screen would come out as a stream of lines.
TEST(Program, ATerminalItCannotDriveGetsOneLineAndStatus1) {
    const std::string program = ProgramPath();
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::pair<const char*, std::string> cases[] = {
        {"no-such-terminal", "tarnex: cannot start the terminal (TERM=no-such-terminal)\r\n"},
        {"dumb", "tarnex: the terminal cannot place the cursor (TERM=dumb)\r\n"},
    };
    for (const auto& [type, line] : cases) {
        const Outcome outcome = RunOnPty(program, type);
        EXPECT_TRUE(outcome.exited) << outcome.output;
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_EQ(outcome.output, line);
    }
}
