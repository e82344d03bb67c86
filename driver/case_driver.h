#pragma once

#include "entry/observation_form.h"
#include "orbit/reduction.h"
#include "orbit/solver.h"
#include "site/site_file.h"

#include <cstdint>
#include <string>

// Everything the case loop keeps for the whole run; never reset between cases except as the
// transitions say.
struct DriverState {
    bool continueChosen = false; // the introductory box was answered Continue
    bool anotherCase = false;    // a further case was started once; never cleared
    bool keepSite = false;       // answer to the keep-site question: Keep
    bool siteLoaded = false;     // the site came from a site file
    bool loadWanted = false;     // last answer to the load offer: Load
    ObservingSite siteValues;    // the values read from a site file last, single precision
    CaseObservations observations{};
    int16_t entryMode = ENTRY_NEW_SITE_TYPED; // how the next entry pass runs the form
    int firstObservation = 1;                 // the observations the next entry pass covers
    int lastObservation = 3;
    bool recoveryArmed = false; // the error recovery catches run-time errors
    EntryState entry;           // the form's texts, kept for re-editing
    MonthLengths monthLengths;
    OrbitState orbitState; // kept across evaluations for the whole run
};

// How the case loop ended.
enum class ProgramEnd {
    Shutdown, // the orderly end: screen cleared in 7 on 0
    AtOnce,   // Quit in the unanticipated-error alert: ended without clearing the screen
};

// The main routine: start-up, then case after case until the user quits, on `state`.
// A run-time error raised while no handler is armed leaves as RuntimeError.
[[nodiscard]] ProgramEnd RunCaseDriver(DriverState& state);

// Where the case goes on after the error recovery.
enum class Continuation { ObservationEntry, CaseStart, EndAtOnce };

// The error recovery for run-time error `number`: INTERNAL MATH ERROR for 5, 6, 9 and 11 (EDIT
// re-opens the three forms at their height fields), else "Un-anticipated Error #" (ReStart, or
// Quit ending at once). Changes the entry range, entryMode and anotherCase.
[[nodiscard]] Continuation RecoverFromError(DriverState& state, int16_t number);

// The calculation screen: "CALCULATING" blinking at row 10, column 34 of a cleared screen.
void ShowCalculating();

// The texts of the driver's alerts, built afresh for each showing.
[[nodiscard]] std::string IntroductionText();
[[nodiscard]] std::string AlgorithmFailureText();
[[nodiscard]] std::string ConvergenceFailureText();
[[nodiscard]] std::string MathErrorText();
