#include "results/results_screen.h"

// Placeholder until the results screen lands.
std::string FormatFixed(double, int width) { return std::string(static_cast<std::size_t>(width), '0'); }
double DayOfYear(const MonthLengths&, int, int, int, int, double) { return 0; }
void DeriveEpoch(const std::string&, const std::string&, ElementSet&, const MonthLengths&) {}
void ShowResults(const ElementSet&) {}
