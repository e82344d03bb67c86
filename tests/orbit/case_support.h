#pragma once

#include "orbit/elements.h"
#include "orbit/records.h"
#include "orbit/reduction.h"

#include <map>
#include <string>
#include <vector>

// One *.case file: its keys and values, byte for byte after the first " = ".
struct CaseFile {
    std::string path;
    std::map<std::string, std::string> values;
};

// Every *.case file of the folder named by TARNEX_CASES (default ../shared/cases), by name.
std::vector<CaseFile> ReadCaseFiles();

// The value of `key`, or "" when the file has none.
std::string ValueOf(const CaseFile& file, const std::string& key);

// Result of entering a case through the field checks: the observations, the month table as the
// date checks left it, observation 2's date and time, or the first refused field.
struct EnteredCase {
    CaseObservations observations{};
    MonthLengths monthLengths;
    int16_t year2 = 0, month2 = 0, day2 = 0;
    int16_t hours2 = 0, minutes2 = 0;
    double seconds2 = 0;
    std::string refusal; // "" when every field passed, else "<field>: <message>"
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

// The results' number text: 15 significant digits, the point in column 4, zeros appended, cut
// (never rounded) to `width` characters.
std::string FixedText(double value, int width);
