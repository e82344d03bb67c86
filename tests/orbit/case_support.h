#pragma once

#include "orbit/elements.h"
#include "orbit/records.h"
#include "orbit/reduction.h"
#include "tests/support/case_file.h"

#include <string>

// Result of entering a case through the field checks: the observations, the month table as the
// date checks left it, observation 2's date and time as the checks normalised them, or the first
// refused field.
struct EnteredCase {
    CaseObservations observations{};
    MonthLengths monthLengths;
    std::string dateText2; // MM/DD/YYYY
    std::string timeText2; // HH:MM:SS.SSSS
    std::string refusal;   // "" when every field passed, else "<field>: <message>"
};

EnteredCase EnterCase(const CaseFile& file);

// What the calculation of a case ended in, as the driver tells it apart.
struct CaseOutcome {
    std::string status; // solved, time-order, algorithm-failure, convergence-failure, math-error
    int error = 0;      // for math-error
    int passes = 0;
    ElementSet elements;
    SolveResult result;
};

CaseOutcome Calculate(const CaseObservations& observations);
