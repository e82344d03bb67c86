/*
 * Builds the JSON text of one pass and its fit in a single object, filled from top to bottom and
 * turned into text in the last statement. The ordered_json type writes keys in the order they were
 * first assigned, so moving a statement moves its key in the output. The keys for elements, sigma,
 * rms and quality are present whatever the outcome and null when the fit is not solved, while
 * those for identification, joined passes, published lines and messages appear only when they
 * apply.
 */
#include "commands/pass_json.h"

#include "commands/element_lines.h"
#include "commands/mean_json.h"
#include "commands/report.h"
#include "elsets/fields.h"
#include "fit/fit_quality.h"
#include "orbit/units.h"

#include <nlohmann/json.hpp>

std::string JsonLine(const Pass& pass, const PassResult& result,
                     const std::vector<PassSummary>& parts) {
    nlohmann::ordered_json object;
    object["object"] = pass.object;
    object["designator"] = pass.designator;
    object["station"] = pass.station;
    // An absent key means that no identification was asked for; null means that it was asked for
    // and left a negative number.
    if (result.identifyAsked)
        object["identified"] = result.identified >= 0
                                   ? nlohmann::ordered_json(CatalogNumberField(result.identified))
                                   : nlohmann::ordered_json(nullptr);
    if (!parts.empty()) {
        object["passes"] = nlohmann::ordered_json::array();
        for (const PassSummary& part : parts)
            object["passes"].push_back({{"station", part.station},
                                        {"first", IsoTime(part.first)},
                                        {"points", part.points}});
    }
    object["points"] = pass.measurements.size();
    object["used"] = result.used;
    object["arc_seconds"] = ArcSeconds(pass);
    object["outcome"] = OutcomeKey(result.outcome);
    object["method"] = MethodName(result.method);
    // The epoch is the time of the measurement at index `middle`, which must lie within the
    // measurements because the subscript is not checked. A pass without measurements has an empty
    // text here, not null.
    object["epoch"] = pass.measurements.empty()
                          ? std::string()
                          : IsoTime(pass.measurements[static_cast<std::size_t>(result.middle)]);
    const bool solved = result.outcome == FitOutcome::Solved;
    if (solved) {
        object["elements"] = SixElementsJson(result.elements);
        object["sigma"] = SixSigmasJson(result.sigma);
        object["rms_arcsec"] = result.rmsArcsec;
        object["quality"] = QualityWord(QualityOf(result));
        // The mean fit is derived from the solved result, so its keys are missing, not null, in
        // the other branch.
        AddMeanElementsJson(object, MeanFitOf(result));
    } else {
        object["elements"] = nullptr;
        object["sigma"] = nullptr;
        object["rms_arcsec"] = nullptr;
        object["quality"] = nullptr;
    }
    // Made an array explicitly: a default value that received no entry would be written as null
    // instead of [].
    nlohmann::ordered_json residuals = nlohmann::ordered_json::array();
    // Residual i belongs to measurement i; the shorter of the two lists ends the loop.
    for (std::size_t i = 0; i < result.residuals.size() && i < pass.measurements.size(); ++i) {
        nlohmann::ordered_json residual = {{"time", IsoTime(pass.measurements[i])},
                                           {"d1", result.residuals[i].d1 * ARCSEC_PER_RADIAN},
                                           {"d2", result.residuals[i].d2 * ARCSEC_PER_RADIAN}};
        // The track may be shorter than the residuals; a point beyond its end simply lacks these
        // two keys.
        if (i < result.track.size()) {
            residual["along_s"] = result.track[i].alongSeconds;
            residual["cross"] = result.track[i].cross * ARCSEC_PER_RADIAN;
        }
        // A point without an entry in `points` counts as used, so an empty list marks none as
        // dropped.
        residual["used"] = i >= result.points.size() || result.points[i].used;
        residuals.push_back(residual);
    }
    object["residuals"] = residuals;
    if (solved) {
        const PublishedLines lines = PublishedElementLines(pass, result);
        // Two plain strings in braces become a JSON array of two. A problem with the lines gives
        // null, and its text is not written.
        object["tle"] = lines.problem.empty()
                            ? nlohmann::ordered_json{lines.lines.line1, lines.lines.line2}
                            : nlohmann::ordered_json(nullptr);
    }
    // An unsolved fit has the key even when its message is empty; a solved one only when there is
    // something to say.
    if (!solved || !result.message.empty())
        object["message"] = result.message;
    if (!result.identifyMessage.empty())
        object["identify_message"] = result.identifyMessage;
    // A byte that is not UTF-8 (a field of a damaged line) is replaced, not refused.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
