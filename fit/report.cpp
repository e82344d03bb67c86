/*
 * Turns the fit of a pass into text, either as lines of a fixed-width table or as one line of
 * JSON. TableRow and JsonLine take the same pass, result and parts and share the helpers for
 * times, arc length and angles, so both forms give the same units: degrees, revolutions per day
 * and arc seconds, from the radians and minutes of the fit. Elements, sigmas and rms are read only
 * from a solved result; otherwise the table shows dashes and the JSON nulls. Nothing is kept
 * between calls. With measurements present, the result's middle must be a valid index into them,
 * since it picks the epoch unchecked.
 */
#include "fit/report.h"

#include "fit/element_lines.h"
#include "orbit/vectors.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// 180 * 3600 / pi, for the residuals, which the fit holds in radians.
const double ARCSEC_PER_RADIAN = 206264.80624709636;

// Degrees of an angle in radians, brought into 0..360.
double Degrees0To360(double radians) {
    // fmod keeps the sign of its input, so a negative angle needs one more turn: -30 stays -30 and
    // becomes 330, while 725 becomes 5.
    double degrees = std::fmod(radians * RAD_TO_DEG, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// The mean motion is in radians per minute, and 1440 minutes over 2 pi is 720 / pi: 0.0675 gives
// about 15.47 revolutions a day.
double RevolutionsPerDay(const ElementSet& elements) {
    return elements.meanMotion * 720.0 / PI;
}

std::string Label(const Pass& pass) {
    return pass.object.empty() ? pass.designator : pass.object;
}

// A 1-sigma in the unit of its element's column, or null for an element the fit held fixed.
nlohmann::ordered_json SigmaValue(double sigma, double scale) {
    // The marker is compared before scaling, because a scaled marker would no longer equal it and
    // would be written as a number.
    return sigma == NOT_FITTED ? nlohmann::ordered_json(nullptr)
                               : nlohmann::ordered_json(sigma * scale);
}

// The keys repeat those of "elements" in JsonLine, so that a reader can pair each value with its
// sigma; rename them together.
nlohmann::ordered_json SigmaJson(const ElementSigma& s) {
    return {{"mean_motion", SigmaValue(s.meanMotion, 720.0 / PI)},
            {"eccentricity", SigmaValue(s.eccentricity, 1.0)},
            {"inclination", SigmaValue(s.inclination, RAD_TO_DEG)},
            {"raan", SigmaValue(s.raan, RAD_TO_DEG)},
            {"arg_perigee", SigmaValue(s.argPerigee, RAD_TO_DEG)},
            {"mean_anomaly", SigmaValue(s.meanAnomaly, RAD_TO_DEG)}};
}

// A 1-sigma in a column of `width` with `decimals`, or "-" for an element the fit held fixed.
// An uncertainty beyond `limit` (half a turn of an angle, all of an eccentricity) says only that
// the element is not known: ">limit", which also keeps the column's width.
std::string SigmaCell(double sigma, double scale, int width, int decimals, double limit) {
    char text[48];
    // The marker has to be tested first, or it would be scaled and printed like a real
    // uncertainty. An inclination sigma of 4 radians is 229 degrees, beyond 180, and prints as
    // ">180" padded to the width.
    if (sigma == NOT_FITTED)
        std::snprintf(text, sizeof text, "%*s", width, "-");
    else if (sigma * scale > limit)
        std::snprintf(text, sizeof text, "%*s", width,
                      (">" + std::to_string(static_cast<int>(limit))).c_str());
    else
        std::snprintf(text, sizeof text, "%*.*f", width, decimals, sigma * scale);
    return text;
}

// The line under a solved pass's row: its method (and the points dropped as outliers) under the
// outcome, "1-sigma" under the epoch, and the uncertainty of each element under it.
std::string SigmaRow(const PassResult& result) {
    // Counted from the flags of the points, so a method with two unused points reads as its name
    // followed by ", 2 dropped".
    int dropped = 0;
    for (const PassPoint& p : result.points)
        dropped += p.used ? 0 : 1;
    const std::string method =
        result.method + (dropped > 0 ? ", " + std::to_string(dropped) + " dropped" : "");
    char text[128];
    std::snprintf(text, sizeof text, "%35s%-30s %-24s ", "", method.c_str(), "1-sigma");
    const ElementSigma& s = result.sigma;
    // Widths, decimals and scales repeat those of the element columns in TableRow, and have to
    // change with them.
    return text + SigmaCell(s.meanMotion, 720.0 / PI, 12, 8, 1000) + " " +
           SigmaCell(s.eccentricity, 1.0, 9, 7, 1) + " " +
           SigmaCell(s.inclination, RAD_TO_DEG, 8, 4, 180) + " " +
           SigmaCell(s.raan, RAD_TO_DEG, 8, 4, 180) + " " +
           SigmaCell(s.argPerigee, RAD_TO_DEG, 8, 4, 180) + " " +
           SigmaCell(s.meanAnomaly, RAD_TO_DEG, 8, 4, 180) + "\n";
}

// The line naming the passes fitted together, or "" for a single pass.
std::string PartsRow(const std::vector<PassSummary>& parts) {
    if (parts.empty())
        return "";
    std::string row = std::string(35, ' ') + "passes:";
    for (const PassSummary& part : parts)
        row += " " + part.station + " " + part.first + " (" + std::to_string(part.points) + ")";
    return row + "\n";
}

} // namespace

// Cuts the seconds to whole milliseconds instead of rounding, so 59.9996 gives 59.999 and not
// 60.000, which would need a carry into the minute.
std::string IsoTime(const Measurement& m) {
    // A small allowance keeps 5.771, held as 5.77099..., at 771 ms.
    const double milliseconds = std::floor(m.second * 1000.0 + 1e-6);
    char text[48];
    // The cap holds the field below 60 even when the allowance lifts a value just short of 60 to
    // 60000 ms, or when the second itself is 60 or more.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%06.3fZ", m.year, m.month, m.day,
                  m.hour, m.minute, std::min(milliseconds, 59999.0) / 1000.0);
    return text;
}

// Last time minus first, so the measurements must be in time order; a single one gives 0.
double ArcSeconds(const Pass& pass) {
    if (pass.measurements.empty())
        return 0;
    // To the millisecond, the finest time the formats give.
    const double seconds =
        (MinutesOf(pass.measurements.back()) - MinutesOf(pass.measurements.front())) * 60.0;
    // Subtracting minutes and multiplying by 60 leaves binary noise in the last digits, which the
    // JSON would otherwise print in full.
    return std::round(seconds * 1000.0) / 1000.0;
}

std::string TableHeading() {
    char text[256];
    // The column widths are repeated in both formats of TableRow; change all three together.
    std::snprintf(text, sizeof text,
                  "%-8s %-7s %7s %7s  %-30s %-24s %12s %9s %8s %8s %8s %8s %8s\n", "object",
                  "station", "points", "arc s", "outcome", "epoch (UTC)", "n rev/day", "e", "i",
                  "node", "perigee", "M", "rms \"");
    std::string heading = text;
    // One less than the size leaves out the newline, so the rule is as long as the heading.
    return heading + std::string(heading.size() - 1, '-') + "\n";
}

// Gives one line for an unsolved pass and two for a solved one, with a further line when parts are
// named.
std::string TableRow(const Pass& pass, const PassResult& result,
                     const std::vector<PassSummary>& parts) {
    const std::string points =
        std::to_string(result.used) + "/" + std::to_string(pass.measurements.size());
    const std::string epoch =
        pass.measurements.empty()
            ? std::string("-")
            : IsoTime(pass.measurements[static_cast<std::size_t>(result.middle)]);
    char text[320];
    std::snprintf(text, sizeof text, "%-8s %-7s %7s %7.1f  %-30s %-24s ", Label(pass).c_str(),
                  pass.station.c_str(), points.c_str(), ArcSeconds(pass),
                  OutcomeWords(result.outcome).c_str(), epoch.c_str());
    // The text is copied out here because the same buffer is filled again for the element columns.
    std::string row = text;
    if (result.outcome != FitOutcome::Solved) {
        std::snprintf(text, sizeof text, "%12s %9s %8s %8s %8s %8s %8s\n", "-", "-", "-", "-", "-",
                      "-", "-");
        return row + text + PartsRow(parts);
    }
    const ElementSet& e = result.elements;
    std::snprintf(text, sizeof text, "%12.8f %9.7f %8.4f %8.4f %8.4f %8.4f %8.1f\n",
                  RevolutionsPerDay(e), e.eccentricity, e.inclination * RAD_TO_DEG,
                  Degrees0To360(e.raan), Degrees0To360(e.argPerigee), Degrees0To360(e.meanAnomaly),
                  result.rmsArcsec);
    return row + text + SigmaRow(result) + PartsRow(parts);
}

std::string JsonLine(const Pass& pass, const PassResult& result,
                     const std::vector<PassSummary>& parts) {
    // The ordered type writes keys in the order they are set below, so moving an assignment
    // changes the output.
    nlohmann::ordered_json object;
    object["object"] = pass.object;
    object["designator"] = pass.designator;
    object["station"] = pass.station;
    // For a single pass the key is left out altogether, not written as an empty list.
    if (!parts.empty()) {
        object["passes"] = nlohmann::ordered_json::array();
        for (const PassSummary& part : parts)
            object["passes"].push_back(
                {{"station", part.station}, {"first", part.first}, {"points", part.points}});
    }
    object["points"] = pass.measurements.size();
    object["used"] = result.used;
    object["arc_seconds"] = ArcSeconds(pass);
    object["outcome"] = OutcomeKey(result.outcome);
    object["method"] = result.method;
    object["epoch"] = pass.measurements.empty()
                          ? std::string()
                          : IsoTime(pass.measurements[static_cast<std::size_t>(result.middle)]);
    const bool solved = result.outcome == FitOutcome::Solved;
    if (solved) {
        const ElementSet& e = result.elements;
        object["elements"] = {{"mean_motion", RevolutionsPerDay(e)},
                              {"eccentricity", e.eccentricity},
                              {"inclination", e.inclination * RAD_TO_DEG},
                              {"raan", Degrees0To360(e.raan)},
                              {"arg_perigee", Degrees0To360(e.argPerigee)},
                              {"mean_anomaly", Degrees0To360(e.meanAnomaly)}};
        object["sigma"] = SigmaJson(result.sigma);
        object["rms_arcsec"] = result.rmsArcsec;
    } else {
        // Explicit nulls keep these three keys in the line whether or not the pass was solved.
        object["elements"] = nullptr;
        object["sigma"] = nullptr;
        object["rms_arcsec"] = nullptr;
    }
    nlohmann::ordered_json residuals = nlohmann::ordered_json::array();
    // Stops at the shorter of the two lists, as each residual needs its measurement's time. A
    // residual without a matching point counts as used.
    for (std::size_t i = 0; i < result.residuals.size() && i < pass.measurements.size(); ++i)
        residuals.push_back({{"time", IsoTime(pass.measurements[i])},
                             {"d1", result.residuals[i].d1 * ARCSEC_PER_RADIAN},
                             {"d2", result.residuals[i].d2 * ARCSEC_PER_RADIAN},
                             {"used", i >= result.points.size() || result.points[i].used}});
    object["residuals"] = residuals;
    if (solved) {
        const ElementLines lines = PublishedElementLines(pass, result);
        // Two plain strings in braces make a JSON array, unlike the lists of key and value pairs
        // above, which make objects.
        object["tle"] = {lines.line1, lines.line2};
    }
    // An unsolved pass carries the key even when the message is empty; a solved one only when
    // there is something to say.
    if (!solved || !result.message.empty())
        object["message"] = result.message;
    // A byte that is not UTF-8 (a field of a damaged line) is replaced, not refused.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
