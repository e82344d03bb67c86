#pragma once

// How the case loop ended.
enum class ProgramEnd {
    Shutdown, // the orderly end: screen cleared in 7 on 0
    AtOnce,   // Quit in the unanticipated-error alert: ended without clearing the screen
};

// The main routine: start-up, then case after case until the user quits. A run-time error
// raised while no handler is armed leaves as RuntimeError.
[[nodiscard]] ProgramEnd RunCaseDriver();
