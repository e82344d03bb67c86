#include "commands/report.h"

#include "commands/field_text.h"
#include "elsets/fields.h"
#include "fit/fit_quality.h"
#include "observations/instant.h"
#include "orbit/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

std::string Label(const Pass& pass) {
    return pass.object.empty() ? pass.designator : pass.object;
}

// Appends a 1-sigma in a column of `width` with `decimals`, or "-" for an element the fit held
// fixed. An uncertainty beyond `limit` (half a turn of an angle, all of an eccentricity) says
// only that the element is not known: ">limit", which also keeps the column's width.
void AppendSigmaCell(std::string& out, double sigma, double scale, int width, int decimals,
                     double limit) {
    if (sigma == NOT_FITTED)
        AppendPadded(out, "-", width);
    else if (sigma * scale > limit)
        AppendPadded(out, ">" + std::to_string(static_cast<int>(limit)), width);
    else
        AppendFixed(out, sigma * scale, width, decimals);
}

// Appends the 1-sigma of each element in the columns of the elements (AppendElementCells).
void AppendSigmaCells(std::string& row, const ElementSigma& s) {
    AppendSigmaCell(row, s.meanMotion, REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE, 12, 8, 1000);
    row += ' ';
    AppendSigmaCell(row, s.eccentricity, 1.0, 9, 7, 1);
    for (const double angle : {s.inclination, s.raan, s.argPerigee, s.meanAnomaly}) {
        row += ' ';
        AppendSigmaCell(row, angle, RAD_TO_DEG, 8, 4, 180);
    }
}

// Appends the elements of a solved pass and its RMS residual: mean motion, eccentricity,
// inclination, node, perigee, mean anomaly and the RMS, each right-aligned in its column.
void AppendElementCells(std::string& row, const PassResult& result) {
    const ElementSet& e = result.elements;
    AppendFixed(row, RevolutionsPerDay(e.meanMotion), 12, 8);
    row += ' ';
    AppendFixed(row, e.eccentricity, 9, 7);
    row += ' ';
    AppendFixed(row, e.inclination * RAD_TO_DEG, 8, 4);
    for (const double angle : {e.raan, e.argPerigee, e.meanAnomaly}) {
        row += ' ';
        AppendFixed(row, Degrees0To360(angle), 8, 4);
    }
    row += ' ';
    AppendFixed(row, result.rmsArcsec, 8, 1);
}

// Appends the object, station, points used of all and the arc, with the two blanks after.
void AppendIdentity(std::string& row, const Pass& pass, const PassResult& result) {
    AppendPadded(row, Label(pass), 8, true);
    row += ' ';
    AppendPadded(row, pass.station, 7, true);
    row += ' ';
    AppendPadded(row, std::to_string(result.used) + "/" + std::to_string(pass.measurements.size()),
                 7);
    row += ' ';
    AppendFixed(row, ArcSeconds(pass), 7, 1);
    row += "  ";
}

// The epoch of the pass's result (its middle point), or "-" for a pass without points.
std::string EpochText(const Pass& pass, const PassResult& result) {
    return pass.measurements.empty()
               ? std::string("-")
               : IsoTime(pass.measurements[static_cast<std::size_t>(result.middle)]);
}

int DroppedPoints(const PassResult& result) {
    int dropped = 0;
    for (const PassPoint& p : result.points)
        dropped += p.used ? 0 : 1;
    return dropped;
}

// The width of the object, station, points and arc columns with their blanks: where the outcome
// starts.
const std::size_t OUTCOME_COLUMN = 34;

// Appends the line under a solved pass's row: its method (and the points dropped as outliers)
// under the outcome, "1-sigma" under the epoch, and the uncertainty of each element under it.
void AppendSigmaRow(std::string& row, const PassResult& result) {
    const int dropped = DroppedPoints(result);
    row.append(OUTCOME_COLUMN, ' ');
    if (dropped > 0)
        AppendPadded(row, MethodName(result.method) + ", " + std::to_string(dropped) + " dropped",
                     30, true);
    else
        AppendPadded(row, MethodName(result.method), 30, true);
    row += ' ';
    AppendPadded(row, "1-sigma", 24, true);
    row += ' ';
    AppendSigmaCells(row, result.sigma);
    row += '\n';
}

// One of the passes fitted together as their lines name it: " 4171 2020-03-16T19:22:05.771Z (9)".
std::string PartText(const PassSummary& part) {
    return " " + part.station + " " + IsoTime(part.first) + " (" + std::to_string(part.points) +
           ")";
}

// The line naming the passes fitted together, or "" for a single pass.
std::string PartsRow(const std::vector<PassSummary>& parts) {
    if (parts.empty())
        return "";
    std::string row = std::string(OUTCOME_COLUMN, ' ') + "passes:";
    for (const PassSummary& part : parts)
        row += PartText(part);
    return row + "\n";
}

// The narrow table's width: every line of it fits a terminal of 80 columns.
const std::size_t NARROW_WIDTH = 80;

// Where the narrow table's first line has its outcome: after the object, station, points, arc
// and the epoch with two blanks.
const std::size_t NARROW_OUTCOME_COLUMN = OUTCOME_COLUMN + 24 + 2;

// The narrow table's line naming the passes fitted together, continued on further lines (under
// the first pass) before it would pass 80 columns; "" for a single pass.
std::string NarrowPartsRows(const std::vector<PassSummary>& parts) {
    if (parts.empty())
        return "";
    const std::string label = "passes:";
    std::string rows;
    std::string line = label;
    bool lineHasPass = false;
    for (const PassSummary& part : parts) {
        const std::string text = PartText(part);
        if (lineHasPass && line.size() + text.size() > NARROW_WIDTH) {
            rows += line + "\n";
            line = std::string(label.size(), ' ');
        }
        line += text;
        lineHasPass = true;
    }
    return rows + line + "\n";
}

// Appends `text` on lines of its own, indented by two blanks and broken between words before
// they would pass 80 columns.
void AppendWrapped(std::string& out, const std::string& text) {
    const std::string indent = "  ";
    std::string line = indent;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view word(text.data() + start, end - start);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > NARROW_WIDTH) {
            out += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size())
            line += ' ';
        line += word;
        start = end + 1;
    }
    out += line + "\n";
}

// What the identification against a catalogue found, for the narrow table.
std::string IdentifiedText(const PassResult& result) {
    std::string text = "identified: " + (result.identified >= 0
                                             ? std::string(CatalogNumberField(result.identified))
                                             : std::string("none"));
    if (!result.identifyMessage.empty())
        text += " (" + result.identifyMessage + ")";
    return text;
}

// Whether a solved result's message says more than its method does.
bool MessageSaysMore(const PassResult& result) {
    return !result.message.empty() && result.message != CIRCULAR_MESSAGE &&
           result.message != TWO_POINT_MESSAGE;
}

} // namespace

std::string IsoTime(const Measurement& m) {
    // A small allowance keeps 5.771, held as 5.77099..., at 771 ms.
    const double milliseconds = std::floor(m.second * 1000.0 + 1e-6);
    std::string text;
    text.reserve(24);
    AppendZeroPadded(text, m.year, 4);
    text += '-';
    AppendZeroPadded(text, m.month, 2);
    text += '-';
    AppendZeroPadded(text, m.day, 2);
    text += 'T';
    AppendZeroPadded(text, m.hour, 2);
    text += ':';
    AppendZeroPadded(text, m.minute, 2);
    text += ':';
    AppendFixed(text, std::min(milliseconds, 59999.0) / 1000.0, 6, 3, true);
    text += 'Z';
    return text;
}

double ArcSeconds(const Pass& pass) {
    if (pass.measurements.empty())
        return 0;
    // To the millisecond, the finest time the formats give.
    const double seconds =
        (MinutesOf(pass.measurements.back()) - MinutesOf(pass.measurements.front())) * 60.0;
    return std::round(seconds * 1000.0) / 1000.0;
}

std::string WideTableHeading() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%-8s %-7s %7s %7s  %-30s %-24s %12s %9s %8s %8s %8s %8s %8s\n", "object",
                  "station", "points", "arc s", "outcome", "epoch (UTC)", "n rev/day", "e", "i",
                  "node", "perigee", "M", "rms \"");
    std::string heading = text;
    return heading + std::string(heading.size() - 1, '-') + "\n";
}

std::string WideTableRow(const Pass& pass, const PassResult& result,
                         const std::vector<PassSummary>& parts) {
    std::string row;
    row.reserve(320);
    AppendIdentity(row, pass, result);
    AppendPadded(row, OutcomeWords(result.outcome), 30, true);
    row += ' ';
    AppendPadded(row, EpochText(pass, result), 24, true);
    row += ' ';
    if (result.outcome != FitOutcome::Solved) {
        for (const int width : {12, 9, 8, 8, 8, 8}) {
            AppendPadded(row, "-", width);
            row += ' ';
        }
        AppendPadded(row, "-", 8);
        row += '\n';
        row += PartsRow(parts);
        return row;
    }
    AppendElementCells(row, result);
    row += '\n';
    AppendSigmaRow(row, result);
    row += PartsRow(parts);
    return row;
}

std::string TableHeading() {
    char text[256];
    std::snprintf(text, sizeof text, "%-8s %-7s %7s %7s  %-24s  %s\n", "object", "station",
                  "points", "arc s", "epoch (UTC)", "outcome");
    std::string heading = text;
    std::snprintf(text, sizeof text, "%12s %9s %8s %8s %8s %8s %8s\n", "n rev/day", "e", "i",
                  "node", "perigee", "M", "rms \"");
    heading += text;
    std::snprintf(text, sizeof text, "%12s%*s%s\n", "1-sigma",
                  static_cast<int>(NARROW_OUTCOME_COLUMN - 12), "", "method, quality");
    heading += text;
    return heading + std::string(NARROW_WIDTH, '-') + "\n";
}

std::string TableRow(const Pass& pass, const PassResult& result,
                     const std::vector<PassSummary>& parts) {
    std::string row;
    row.reserve(320);
    AppendIdentity(row, pass, result);
    AppendPadded(row, EpochText(pass, result), 24, true);
    row += "  ";
    const bool solved = result.outcome == FitOutcome::Solved;
    const int dropped = solved ? DroppedPoints(result) : 0;
    const std::string outcome = OutcomeWords(result.outcome) +
                                (dropped > 0 ? ", " + std::to_string(dropped) + " dropped" : "");
    // An outcome too long for the line goes under the epoch on a line of its own.
    if (row.size() + outcome.size() > NARROW_WIDTH)
        row.replace(row.size() - 2, 2, "\n" + std::string(OUTCOME_COLUMN, ' '));
    row += outcome + "\n";
    if (solved) {
        AppendElementCells(row, result);
        row += '\n';
        AppendSigmaCells(row, result.sigma);
        const std::size_t lineStart = row.rfind('\n') + 1;
        row.append(NARROW_OUTCOME_COLUMN - (row.size() - lineStart), ' ');
        row += MethodName(result.method) + ", " + QualityWord(QualityOf(result)) + "\n";
    }
    row += NarrowPartsRows(parts);
    if (result.identifyAsked)
        AppendWrapped(row, IdentifiedText(result));
    if (solved && MessageSaysMore(result))
        AppendWrapped(row, result.message);
    return row;
}

std::string MethodName(FitMethod method) {
    switch (method) {
    case FitMethod::ThreePoint:
        return "three-point";
    case FitMethod::Circular:
        return "circular";
    case FitMethod::LeastSquares:
        break;
    }
    return "least-squares";
}

std::string OutcomeWords(FitOutcome outcome) {
    switch (outcome) {
    case FitOutcome::Solved:
        return "solved";
    case FitOutcome::TimeOrder:
        return "observation times not in order";
    case FitOutcome::AlgorithmFailure:
        return "algorithm failure";
    case FitOutcome::ConvergenceFailure:
        return "convergence failure";
    case FitOutcome::NoOrbit:
        return "no physical orbit";
    case FitOutcome::TooFewPoints:
        break;
    }
    return "too few points";
}

std::string OutcomeKey(FitOutcome outcome) {
    switch (outcome) {
    case FitOutcome::Solved:
        return "solved";
    case FitOutcome::TimeOrder:
        return "time-order";
    case FitOutcome::AlgorithmFailure:
        return "algorithm-failure";
    case FitOutcome::ConvergenceFailure:
        return "convergence-failure";
    case FitOutcome::NoOrbit:
        return "no-orbit";
    case FitOutcome::TooFewPoints:
        break;
    }
    return "too-few-points";
}
