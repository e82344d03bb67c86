#pragma once

#include <functional>
#include <sys/types.h>

// How a watched child program ended.
struct ChildPeak {
    int status = -1;     // as waitpid gives it
    long kilobytes = -1; // its peak resident memory (VmHWM), kB; -1 when it could not be read
};

// Forks a child that runs `execute` (which execs a program, after any setup of its own) under
// this process's watch, and returns its process id once the program has started, or -1. The
// child is stopped at its exit to read its peak memory: wait4's ru_maxrss would carry the
// memory of this process, which the child is a copy of until it execs (fork and vfork alike).
[[nodiscard]] pid_t StartWatched(const std::function<void()>& execute);

// Lets `child` of StartWatched run to its end; its status and the peak memory of the program.
[[nodiscard]] ChildPeak WaitWatched(pid_t child);
