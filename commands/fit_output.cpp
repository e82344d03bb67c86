#include "commands/fit_output.h"

#include "commands/element_lines.h"
#include "commands/fit_inputs.h"
#include "commands/pass_json.h"
#include "commands/report.h"
#include "commands/residual_listing.h"
#include "elsets/fields.h"
#include "fit/fit_quality.h"
#include "fit/mean_pass.h"
#include "identify/identify_pass.h"
#include "orbit/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>

namespace {

// Opens the element-line file of `request` for appending, when one is named.
bool OpenTle(const FitRequest& request, FitOutput& output) {
    if (request.tleFile.empty())
        return true;
    output.tlePath = request.tleFile;
    output.formatting.tarnexStyle = request.tleStyle == ElementLineStyle::Tarnex;
    std::string problem = FileProblem(request.tleFile);
    if (problem == "is a directory") {
        *output.error << "tarnex: " << request.tleFile << ": " << problem << "\n";
        return false;
    }
    {
        // Lines appended to a last line without its end would be glued onto it.
        std::ifstream existing(request.tleFile, std::ios::binary | std::ios::ate);
        if (existing && existing.tellg() > 0) {
            existing.seekg(-1, std::ios::end);
            output.tleUnended = existing.get() != '\n';
        }
    }
    output.tle.open(request.tleFile, std::ios::binary | std::ios::app);
    if (!output.tle) {
        *output.error << "tarnex: " << request.tleFile << ": " << std::strerror(errno) << "\n";
        return false;
    }
    output.formatting.elementLines = true;
    return true;
}

// The newest set of object `number` in `catalog` not after the epoch of `result`.
std::optional<MeanElements> KnownSet(int number, const PassResult& result, const Catalog* catalog) {
    const CatalogObject* object = catalog != nullptr ? FindObject(*catalog, number) : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const double epoch = result.epoch.julianDayNumber + result.epoch.dayFraction;
    const ModelRecord* set = NewestSetBefore(*catalog, *object, epoch);
    if (set == nullptr)
        return std::nullopt;
    return set->elements;
}

// The same for the object the pass's lines name.
std::optional<MeanElements> KnownSet(const Pass& pass, const PassResult& result,
                                     const Catalog* catalog) {
    const std::optional<int> number = ParseCatalogNumber(pass.object);
    return number ? KnownSet(*number, result, catalog) : std::nullopt;
}

// The object the pass is, by its sight lines against `catalog` with the default tolerances:
// result.identified, and the identification's message into result.identifyMessage. A result of
// passes from several stations is not identified (its sight lines have one site each).
void Identify(const Pass& pass, const Catalog& catalog, PassResult& result) {
    result.identifyAsked = true;
    if (pass.station.find('+') != std::string::npos) {
        result.identifyMessage = "passes from several stations are not identified";
        return;
    }
    const Identification identification = IdentifyPass(pass, catalog, IdentifyOptions{});
    result.identified = identification.identified;
    result.identifyMessage = identification.message;
}

// An eccentricity a circle cannot stand for: beyond what low orbits reach (0.02 to 0.05), it
// misplaces the object by more than the circle's uncertainties allow for.
const double ECCENTRIC = 0.05;

// When a single pass's circle cannot carry its track (its RMS well beyond what its points state,
// or a known set of the object far from circular), appends to the message that one pass cannot
// fix this orbit, and what can. `catalogued`: a catalogue was searched or a set is known.
void AdviseOnCircle(const std::optional<MeanElements>& known, bool catalogued,
                    const std::vector<PassSummary>& parts, PassResult& result) {
    if (result.outcome != FitOutcome::Solved || result.method != FitMethod::Circular ||
        !parts.empty())
        return;
    char reason[96];
    if (known && known->eccentricity > ECCENTRIC)
        std::snprintf(reason, sizeof reason, "its known set has e %.3f", known->eccentricity);
    else if (QualityOf(result) == FitQuality::Poor)
        std::snprintf(reason, sizeof reason, "rms %.0f\" beyond its points' uncertainties",
                      result.rmsArcsec);
    else
        return;
    result.message += std::string(result.message.empty() ? "" : "; ") +
                      "one pass cannot fix this orbit (" + reason + "): join its passes (--join)" +
                      (catalogued ? "" : " or identify it (--catalog)");
}

} // namespace

PassOutput Format(const Pass& pass, PassResult result, const Formatting& formatting,
                  const std::vector<PassSummary>& parts) {
    std::optional<MeanElements> known = KnownSet(pass, result, formatting.update);
    if (formatting.catalog != nullptr) {
        Identify(pass, *formatting.catalog, result);
        if (!known && result.identified >= 0)
            known = KnownSet(result.identified, result, formatting.catalog);
    }
    AdviseOnCircle(known, known || formatting.catalog != nullptr, parts, result);
    if (formatting.meanElements)
        AddMeanElements(result, formatting.drag, known);
    if (formatting.json || formatting.residuals)
        SetTrackResiduals(result);
    PassOutput output;
    output.solved = result.outcome == FitOutcome::Solved;
    output.text = formatting.json   ? JsonLine(pass, result, parts)
                  : formatting.wide ? WideTableRow(pass, result, parts)
                                    : TableRow(pass, result, parts);
    if (formatting.residuals && !formatting.json)
        output.text += ResidualListing(pass, result);
    if (!output.solved || !formatting.elementLines)
        return output;
    if (!formatting.tarnexStyle) {
        const PublishedLines published = PublishedElementLines(pass, result);
        if (published.problem.empty())
            output.elementLines = PublishedBlock(published.lines);
        else
            output.problem = "tarnex: pass of " + PassName(pass) + " at station " + pass.station +
                             ": no element lines: " + published.problem + "\n";
        return output;
    }
    try {
        output.elementLines = ElementBlock(TarnexElementLines(pass, result));
    } catch (const RuntimeError& error) {
        output.problem = "tarnex: pass of " + PassName(pass) + " at station " + pass.station +
                         ": its element lines cannot be written (run-time error " +
                         std::to_string(error.number) + ")\n";
    }
    return output;
}

bool OpenOutput(const FitRequest& request, const FitStreams& streams, FitOutput& output) {
    output.out = streams.output;
    output.error = streams.error;
    output.formatting.json = request.json;
    output.formatting.join = request.join;
    output.formatting.drag = request.drag;
    output.formatting.residuals = request.residuals;
    output.formatting.wide = request.wide;
    output.formatting.meanElements =
        request.json ||
        (!request.tleFile.empty() && request.tleStyle == ElementLineStyle::Published);
    return OpenTle(request, output);
}

void WriteOutput(FitOutput& output, const PassOutput& pass) {
    *output.out << pass.text;
    if (output.formatting.elementLines && !pass.elementLines.empty()) {
        if (output.tleUnended)
            output.tle << (output.formatting.tarnexStyle ? "\r\n" : "\n");
        output.tleUnended = false;
        output.tle << pass.elementLines;
    }
    // Only a problem goes to the error stream: any write there flushes the results first (the
    // error stream is tied to them), a system call a pass.
    if (!pass.problem.empty())
        *output.error << pass.problem;
    ++(pass.solved ? output.solved : output.unsolved);
}

bool FinishOutput(FitOutput& output) {
    output.out->flush();
    bool written = true;
    if (!*output.out) {
        *output.error << "tarnex: the results could not be written\n";
        written = false;
    }
    if (output.formatting.elementLines && !output.tle.flush()) {
        *output.error << "tarnex: " << output.tlePath
                      << ": the element lines could not be written\n";
        written = false;
    }
    return written;
}
