#include "child_peak.h"

#include <csignal>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// VmHWM of process `pid`, kB, or -1.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

pid_t StartWatched(const std::function<void()>& execute) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execute();
        _exit(127);
    }
    int status = 0;
    // The child stops at its exec; from then on it stops once more, at its exit.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return -1;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    return child;
}

ChildPeak WaitWatched(pid_t child) {
    ChildPeak peak;
    for (;;) {
        if (waitpid(child, &peak.status, 0) != child)
            return peak;
        if (WIFEXITED(peak.status) || WIFSIGNALED(peak.status))
            return peak;
        // At the exit stop its memory is still there; any other stop passes its signal on.
        long signal = 0;
        if (peak.status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            peak.kilobytes = PeakKilobytes(child);
        else if (WIFSTOPPED(peak.status) && WSTOPSIG(peak.status) != SIGTRAP)
            signal = WSTOPSIG(peak.status);
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
    }
}
