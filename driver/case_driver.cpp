/*
 * Runs the interactive case loop as a state machine: RunCaseDriver holds the current Step, RunStep
 * calls the function for it, and the Step returned says where the case goes next. The usual path
 * is introduction, site, three observation forms, calculation, results and closing question, while
 * failure alerts lead back to the forms or to a new case. The functions share one DriverState,
 * through which a step tells ObservationEntry which forms to open and in which mode. Run-time
 * errors caught while recoveryArmed is set pass through RecoverFromError, whose Continuation is
 * turned back into a Step.
 */
#include "driver/case_driver.h"

#include "orbit/elements.h"
#include "orbit/errors.h"
#include "results/epoch.h"
#include "results/results_screen.h"
#include "site/site_selection.h"
#include "ui/toolkit.h"

#include <string>

namespace {

// The alerts of the case loop, screen rows and columns.
constexpr Rectangle INTRODUCTION_BOX{7, 10, 17, 70};
constexpr Rectangle KEEP_SITE_BOX{12, 10, 14, 70};
constexpr Rectangle TIME_ORDER_BOX{10, 20, 13, 60};
constexpr Rectangle ALGORITHM_FAILURE_BOX{6, 12, 18, 68};
constexpr Rectangle CONVERGENCE_FAILURE_BOX{6, 11, 18, 68};
constexpr Rectangle ANOTHER_CASE_BOX{12, 28, 14, 52};
constexpr Rectangle MATH_ERROR_BOX{6, 12, 17, 68};
constexpr Rectangle UNANTICIPATED_ERROR_BOX{10, 20, 12, 60};

// ShowAlert's answers: the number of the label chosen, 0 for Escape where no label is Cancel.
constexpr int FIRST_LABEL = 1;
constexpr int SECOND_LABEL = 2;
constexpr int THIRD_LABEL = 3;

// "CALCULATING" blinks in white in the middle of the plain screen.
constexpr int CALCULATING_ROW = 10;
constexpr int CALCULATING_COLUMN = 34;
constexpr int BLINKING_WHITE = WHITE + 16;

// The observations of a case.
constexpr int FIRST_OBSERVATION = 1;
constexpr int LAST_OBSERVATION = 3;

// Where the case goes next.
enum class Step {
    CaseStart,
    SitePhase,
    ObservationEntry,
    Calculation,
    AlgorithmFailure,
    ConvergenceFailure,
    ClosingQuestion,
    // The loop of RunCaseDriver stops at these last two; Shutdown clears the screen on the way
    // out, EndAtOnce skips that.
    Shutdown,
    EndAtOnce,
};

void StartUp(DriverState& state) {
    // The toolkit's tables are fixed at 10 windows, 50 buttons and 20 edit fields; no menus.
    InitMenus();
    InitWindowing();
    ShowMouse();
    // These flags must start false: otherwise CaseStart would skip the introduction and SitePhase
    // would offer to keep a site in the first case.
    state.continueChosen = false;
    state.anotherCase = false;
    state.keepSite = false;
    state.siteLoaded = false;
    state.monthLengths = MonthLengths{};
}

void PlainScreen() {
    SetColours(WHITE, BLACK, BLACK);
    ClearScreen();
}

Step CaseStart(DriverState& state) {
    ClearScreen();
    // The introduction is shown until Continue has been chosen once; later cases pass straight to
    // the site. Quit and Escape go to ClosingQuestion, which ends the program without asking while
    // continueChosen is still false.
    if (!state.continueChosen) {
        if (ShowAlert(PRINT_CENTRED, IntroductionText(), INTRODUCTION_BOX, "Continue", "Quit",
                      "") != FIRST_LABEL)
            return Step::ClosingQuestion;
        state.continueChosen = true;
    }
    return Step::SitePhase;
}

Step SitePhase(DriverState& state) {
    PlainScreen();
    bool selectSite = true;
    // Keep skips the selection, and Change drops the loaded site before selecting again. Escape
    // answers 0 and matches neither branch: both flags stay as they were and SelectSite still
    // runs.
    if (state.anotherCase) {
        const int answer = ShowAlert(PRINT_CENTRED, "Do you wish to keep the same Observing Site ?",
                                     KEEP_SITE_BOX, "Keep", "Change", "");
        if (answer == FIRST_LABEL) {
            state.keepSite = true;
            selectSite = false;
        } else if (answer == SECOND_LABEL) {
            state.keepSite = false;
            state.siteLoaded = false;
        }
    }
    if (selectSite)
        SelectSite(state.loadWanted, state.siteLoaded, state.siteValues);
    // A site from a file is copied in every case, after Keep too, so that edits made to it in
    // the form do not carry into the next case; a typed site stays as it was typed.
    if (state.siteLoaded) {
        Observation& first = state.observations[0];
        first.latitude = static_cast<double>(state.siteValues.latitude);
        first.longitude = static_cast<double>(state.siteValues.longitude);
        first.altitude = static_cast<double>(state.siteValues.altitude);
    }
    // The site counts as known when it was kept, even a typed one, or read from a file. In a first
    // case with a typed site both flags are false, which gives ENTRY_NEW_SITE_TYPED.
    state.entryMode =
        (state.keepSite || state.siteLoaded) ? ENTRY_NEW_SITE_KNOWN : ENTRY_NEW_SITE_TYPED;
    // The full range is set again because EDIT 3 in AlgorithmFailure may have narrowed it to
    // observation 3 alone.
    state.firstObservation = FIRST_OBSERVATION;
    state.lastObservation = LAST_OBSERVATION;
    return Step::ObservationEntry;
}

Step ObservationEntry(DriverState& state) {
    // Observations are numbered from 1 but stored from 0: after EDIT 3 the loop runs once, with n
    // = 3 and observations[2]. Each form of the pass gets the same entryMode, and a cancel leaves
    // the remaining forms unopened.
    for (int n = state.firstObservation; n <= state.lastObservation; ++n) {
        const int16_t result = EnterObservation(static_cast<int16_t>(n), state.entryMode,
                                                state.observations[static_cast<std::size_t>(n - 1)],
                                                state.entry, state.monthLengths);
        if (result == ENTRY_CANCELLED)
            return Step::ClosingQuestion;
    }
    return Step::Calculation;
}

Step Calculation(DriverState& state) {
    ShowCalculating();
    const TimeOrder order = CheckTimeOrder(state.observations);
    if (!order.inOrder) {
        const std::string text =
            std::string("Observation Times NOT in Order|") + "( Either t1 > t2 OR t2 > t3 )|";
        if (ShowAlert(PRINT_CENTRED, text, TIME_ORDER_BOX, "ReDo", "Quit", "") != FIRST_LABEL)
            return Step::ClosingQuestion;
        state.entryMode = ENTRY_REEDIT_TIME;
        state.firstObservation = FIRST_OBSERVATION;
        state.lastObservation = LAST_OBSERVATION;
        return Step::ObservationEntry;
    }
    // The flag is not cleared on the failure paths below, so an error raised afterwards in the
    // site phase or the forms is recovered as well.
    state.recoveryArmed = true;
    const ReducedCase reduced = ReduceCase(state.observations, order);
    const SolveResult result = SolveOrbit(reduced, state.orbitState);
    // The status is read before the outcome. The in-plane case has its own alert; any other
    // non-zero status is thrown, and as recovery is armed it ends in the same alerts as an error
    // raised deeper in the computation.
    if (result.status == STATUS_IN_PLANE)
        return Step::AlgorithmFailure;
    if (result.status != 0)
        throw RuntimeError{result.status};
    if (result.outcome != SolveOutcome::Converged)
        return Step::ConvergenceFailure;
    ElementSet elements = ComputeElements(state.orbitState, reduced, result);
    // The epoch is worked out from the date and time texts of observation 2, at index 1, not from
    // its numeric values.
    const ObservationText& second = state.entry.texts[1];
    DeriveEpoch(second.dateText, second.timeText, elements, state.monthLengths);
    // Disarmed before the results are shown: a RuntimeError inside ShowResults leaves
    // RunCaseDriver instead of reopening the forms.
    state.recoveryArmed = false;
    ShowResults(elements);
    return Step::ClosingQuestion;
}

Step AlgorithmFailure(DriverState& state) {
    SoundBell();
    const int answer = ShowAlert(PRINT_CENTRED, AlgorithmFailureText(), ALGORITHM_FAILURE_BOX,
                                 "EDIT 3", "EDIT ALL", "QUIT");
    switch (answer) {
    case FIRST_LABEL:
        // Only the start of the range moves. lastObservation needs no change because each place
        // that sets it sets 3, so the pass covers 3 to 3.
        state.firstObservation = LAST_OBSERVATION;
        state.entryMode = ENTRY_REEDIT_TIME;
        return Step::ObservationEntry;
    case SECOND_LABEL:
        state.firstObservation = FIRST_OBSERVATION;
        state.entryMode = ENTRY_REEDIT_TIME;
        return Step::ObservationEntry;
    case THIRD_LABEL:
        // QUIT gives up this case, not the program: the next case starts without the closing
        // question, and SitePhase then asks whether to keep the site.
        state.anotherCase = true;
        return Step::CaseStart;
    // Escape, answered as 0, goes on to the convergence alert, which offers editing or quitting
    // once more.
    default:
        return Step::ConvergenceFailure;
    }
}

Step ConvergenceFailure(DriverState& state) {
    SoundBell();
    if (ShowAlert(PRINT_CENTRED, ConvergenceFailureText(), CONVERGENCE_FAILURE_BOX, "EDIT", "QUIT",
                  "") == FIRST_LABEL) {
        state.firstObservation = FIRST_OBSERVATION;
        state.lastObservation = LAST_OBSERVATION;
        state.entryMode = ENTRY_REEDIT_HEIGHT;
        return Step::ObservationEntry;
    }
    state.anotherCase = true;
    return Step::CaseStart;
}

Step ClosingQuestion(DriverState& state) {
    if (!state.continueChosen)
        return Step::Shutdown;
    if (ShowAlert(PRINT_CENTRED, "Do Another Case ??", ANOTHER_CASE_BOX, "OK", "QUIT", "") ==
        FIRST_LABEL) {
        state.anotherCase = true;
        return Step::CaseStart;
    }
    return Step::Shutdown;
}

Step RunStep(DriverState& state, Step step) {
    switch (step) {
    case Step::CaseStart:
        return CaseStart(state);
    case Step::SitePhase:
        return SitePhase(state);
    case Step::ObservationEntry:
        return ObservationEntry(state);
    case Step::Calculation:
        return Calculation(state);
    case Step::AlgorithmFailure:
        return AlgorithmFailure(state);
    case Step::ConvergenceFailure:
        return ConvergenceFailure(state);
    case Step::ClosingQuestion:
        return ClosingQuestion(state);
    case Step::Shutdown:
    case Step::EndAtOnce:
        break;
    }
    return step;
}

Step ContinueAt(Continuation continuation) {
    switch (continuation) {
    case Continuation::ObservationEntry:
        return Step::ObservationEntry;
    case Continuation::CaseStart:
        return Step::CaseStart;
    case Continuation::EndAtOnce:
        break;
    }
    return Step::EndAtOnce;
}

} // namespace

void ShowCalculating() {
    PlainScreen();
    LocateCursor(CALCULATING_ROW, CALCULATING_COLUMN);
    SetForeground(BLINKING_WHITE);
    PrintText("CALCULATING");
    UpdateScreen(); // seen while the computation runs
}

Continuation RecoverFromError(DriverState& state, int16_t number) {
    // ShowCalculating leaves the foreground blinking white, so plain colours are set again before
    // the alert.
    SetColours(WHITE, BLACK, BLACK);
    if (IsMathError(number)) {
        if (ShowAlert(PRINT_CENTRED, MathErrorText(), MATH_ERROR_BOX, "EDIT", "QUIT", "") ==
            FIRST_LABEL) {
            state.firstObservation = FIRST_OBSERVATION;
            state.lastObservation = LAST_OBSERVATION;
            state.entryMode = ENTRY_REEDIT_HEIGHT;
            return Continuation::ObservationEntry;
        }
        state.anotherCase = true;
        return Continuation::CaseStart;
    }
    const std::string text = "Un-anticipated Error # " + std::to_string(number);
    if (ShowAlert(PRINT_CENTRED, text, UNANTICIPATED_ERROR_BOX, "ReStart", "Quit", "") ==
        FIRST_LABEL) {
        state.anotherCase = true;
        return Continuation::CaseStart;
    }
    return Continuation::EndAtOnce;
}

std::string IntroductionText() {
    return std::string("TARNEX|") + "|" + "Computes orbital elements from three observations|" +
           "of a satellite given in angles-only. Observations|" +
           "may be in Azimuth/Elevation or Right Ascension|" + "and Declination.|";
}

std::string AlgorithmFailureText() {
    // A | ends a row and a second one leaves a blank row. The double blanks and the blank before a
    // | pad the body rows to 50 characters each, which keeps both margins straight when centred.
    // The names in angle brackets must match the button labels in AlgorithmFailure.
    return std::string("ALGORITHM FAILURE||") +
           "The  THIRD  observation is such that the predicted|" +
           "slant-range vector lies in the plane of the orbit.|" +
           "In this unusual case, the calculation is singular.||" +
           "If you have another observation that may be used, |" +
           "choose <EDIT 3>. To start over, choose <EDIT ALL>.||" +
           "To do a completely different case,  choose <QUIT>.|";
}

std::string ConvergenceFailureText() {
    return std::string("CONVERGENCE FAILURE||") +
           "Convergence to an acceptable orbit has not been|" +
           "obtained. Different estimates of the orbit height|" +
           "will often cause valid observations to converge.||" +
           "To change orbit height estimates, choose <EDIT>||" +
           "To do a completely different case,  choose <QUIT>.|";
}

std::string MathErrorText() {
    return std::string("INTERNAL MATH ERROR||") +
           "As Gauss, Laplace, Euler, and others have discovered,|" +
           "orbit determination schemes are very sensitive to the|" +
           "initial conditions. If you have other observations of|" +
           "the object, try substituting them in chronological order|" +
           "by <EDIT>ing the input screens.  Otherwise, <QUIT>.";
}

ProgramEnd RunCaseDriver(DriverState& state) {
    StartUp(state);
    Step step = Step::CaseStart;
    while (step != Step::Shutdown && step != Step::EndAtOnce) {
        // The try covers one step at a time. When a step throws, step is not assigned and the
        // answer to the alert decides where the loop goes on; whatever the step had already
        // changed in state stays changed.
        try {
            step = RunStep(state, step);
        } catch (const RuntimeError& error) {
            // Armed from the first calculation past the time-order check until the next one
            // reaches the results; unarmed, the error ends the program through main.
            if (!state.recoveryArmed)
                throw;
            step = ContinueAt(RecoverFromError(state, error.number));
        }
    }
    if (step == Step::EndAtOnce)
        return ProgramEnd::AtOnce;
    HideMouse();
    PlainScreen();
    UpdateScreen(); // the terminal is left cleared, also one without a screen of its own
    return ProgramEnd::Shutdown;
}
