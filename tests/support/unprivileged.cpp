#include "tests/support/unprivileged.h"

#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's side: drop the rights, run the body, leave without the parent's exit handlers.
[[noreturn]] void RunInChild(const std::function<bool()>& body) {
    if (setgroups(0, nullptr) != 0 || setgid(UNPRIVILEGED_ID) != 0 ||
        setuid(UNPRIVILEGED_ID) != 0 || geteuid() == 0) {
        std::perror("dropping root's rights");
        std::fflush(nullptr);
        _exit(2);
    }
    const bool held = body();
    std::fflush(nullptr); // _exit does not flush, and the failures are printed to stdout
    _exit(held ? 0 : 1);
}

} // namespace

bool RunAsUnprivileged(const std::function<bool()>& body) {
    if (geteuid() != 0)
        return body();
    std::fflush(nullptr); // nothing buffered is printed twice
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0)
        RunInChild(body);
    int status = 0;
    pid_t waited = 0;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
