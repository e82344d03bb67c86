/*
 * Starts the program: it reads the request, then prints a text, hands the remaining arguments and
 * the standard streams to a batch command, or runs the dialogs on a terminal. Only the interactive
 * path checks for a terminal on input and output, sets the locale here and creates the curses
 * backend. Exit codes set here are 0 for a normal end, 1 for a failure on the terminal, 2 for
 * wrong usage or no terminal, and 128 plus the number after a signal; batch commands return their
 * own.
 */
#include "driver/case_driver.h"
#include "driver/command_line.h"
#include "commands/fit_command.h"
#include "commands/identify_command.h"
#include "commands/predict_command.h"
#include "orbit/errors.h"
#include "ui/ncurses_backend.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Runs the case loop on the terminal; every path out restores the terminal before anything
// is written to standard error.
int RunOnTerminal() {
    std::unique_ptr<NcursesBackend> terminal;
    try {
        terminal = std::make_unique<NcursesBackend>();
    } catch (const std::runtime_error& failure) { // e.g. a terminal type curses does not know
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "tarnex: %s (TERM=%s)\n", failure.what(), type ? type : "");
        return 1;
    }
    // UseBackend gets a plain pointer; terminal keeps the ownership and lives on through the
    // handlers below, which still call Close on it.
    UseBackend(terminal.get());
    try {
        DriverState state;
        std::ignore = RunCaseDriver(state); // both ends leave the program the same way
        terminal->Close();
        return 0;
    } catch (const RuntimeError& error) {
        terminal->Close();
        std::fprintf(stderr, "tarnex: %s (run-time error %d)\n", ErrorText(error.number).c_str(),
                     error.number);
        return 1;
    } catch (const TerminalSignal& signal) {
        terminal->Close();
        // The shell's convention for a program ended by a signal: signal 15 gives 143.
        return 128 + signal.signal;
    } catch (const std::exception& failure) {
        terminal->Close();
        std::fprintf(stderr, "tarnex: %s\n", failure.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    switch (ReadCommandLine(arguments)) {
    case CommandLineRequest::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case CommandLineRequest::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandLineRequest::UsageError:
        std::fputs(UsageText().c_str(), stderr);
        return 2;
    case CommandLineRequest::Fit: {
        const FitStreams streams{&std::cin, &std::cout, &std::cerr, isatty(STDERR_FILENO) == 1,
                                 isatty(STDIN_FILENO) == 1};
        // begin() + 1 drops the word "fit", which must be there, since Fit is returned only after
        // arguments[0] matched it.
        return RunFitCommand({arguments.begin() + 1, arguments.end()}, streams);
    }
    case CommandLineRequest::Predict:
        return RunPredictCommand({arguments.begin() + 1, arguments.end()},
                                 {&std::cout, &std::cerr});
    case CommandLineRequest::Identify:
        return RunIdentifyCommand({arguments.begin() + 1, arguments.end()},
                                  {&std::cin, &std::cout, &std::cerr});
    case CommandLineRequest::Run:
        break;
    }
    for (const auto& [descriptor, name] :
         {std::pair{STDIN_FILENO, "input"}, std::pair{STDOUT_FILENO, "output"}}) {
        if (!isatty(descriptor)) {
            std::fprintf(stderr,
                         "tarnex: standard %s is not a terminal; run it in an 80x25 terminal\n",
                         name);
            return 2;
        }
    }
    // Called before the backend is created, because ncurses takes the character encoding of its
    // output from the locale.
    std::setlocale(LC_ALL, "");
    return RunOnTerminal();
}
