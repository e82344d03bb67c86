/*
 * Turns the command line of the fit into a FitRequest and runs it. Validators judge option texts
 * during parsing; heights, line style and drag term are converted from their texts only
 * afterwards, relying on those checks. The output file is compared with the inputs last, when all
 * names are known. A usage error or a call for help ends the command before any fitting.
 */
#include "commands/fit_command.h"

#include "entry/checks.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

// The two heights of "H1,H2", km, each in the observation form's range of heights (whole km
// from LOWEST_HEIGHT_KM to HIGHEST_HEIGHT_KM); none when the text is not that.
std::vector<double> ReadHeights(const std::string& text) {
    // Splits at the first comma only. In "300,400,500" the second part is "400,500", where the
    // number ends after three characters, so the length test below turns it away.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return {};
    std::vector<double> heights;
    for (const std::string& part : {text.substr(0, comma), text.substr(comma + 1)}) {
        std::size_t used = 0;
        double value = 0;
        try {
            // Throws for an empty part as well, so "300," and ",400" give no heights.
            value = std::stod(part, &used);
        } catch (const std::logic_error&) { // no number, or one out of range
            return {};
        }
        // The range is tested on the whole kilometres, so a fraction above the highest height
        // still passes, and the value is stored with its fraction. Writing the test as a negated
        // "inside" also rejects a NaN, for which both comparisons are false.
        if (used != part.size() ||
            !(std::floor(value) >= LOWEST_HEIGHT_KM && std::floor(value) <= HIGHEST_HEIGHT_KM))
            return {};
        heights.push_back(value);
    }
    return heights;
}

// CLI11 takes an empty string as acceptance and any other as the error text. Checking with
// ReadHeights itself means that a text accepted here is sure to give two heights when it is read
// again after parsing.
CLI::Validator HeightsValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            return ReadHeights(text).empty()
                       ? "give two heights in km as H1,H2, each from " +
                             std::to_string(static_cast<int>(LOWEST_HEIGHT_KM)) + " to " +
                             std::to_string(static_cast<int>(HIGHEST_HEIGHT_KM))
                       : std::string();
        },
        "H1,H2");
}

// Accepts a number above 0 (a whole one up to 1024, for threads); says what it counts otherwise.
CLI::Validator PositiveValidator(const std::string& unit) {
    // The lambda keeps its own copy of `unit`, since the validator outlives this call. The word
    // also selects the rule: "threads" demands a whole number up to 1024, anything else allows
    // fractions up to 1e9.
    return CLI::Validator(
        [unit](const std::string& text) {
            std::size_t used = 0;
            double value = 0;
            try {
                value = std::stod(text, &used);
            } catch (const std::logic_error&) { // no number, or one out of range
                // Marks the text as unreadable; the `used > 0` test below then refuses it.
                used = 0;
            }
            const bool threads = unit == "threads";
            const bool whole = !threads || value == std::floor(value);
            if (used == text.size() && used > 0 && value > 0 && whole &&
                value <= (threads ? 1024 : 1e9))
                return std::string();
            return "give a number of " + unit +
                   (threads ? " from 1 to 1024" : " above 0 and at most 1000000000");
        },
        unit == "threads" ? "N" : "MINUTES");
}

// The drag choice of a --bstar text already checked by DragValidator.
DragOption DragOf(const std::string& text) {
    if (text == "fit")
        return {DragChoice::Fit, 0};
    if (text == "zero")
        return {DragChoice::Zero, 0};
    if (text == "auto")
        return {DragChoice::Automatic, 0};
    // No error check is needed, because DragValidator has already seen strtod consume this whole
    // text.
    return {DragChoice::Given, std::strtod(text.c_str(), nullptr)};
}

// Accepts "fit", "zero" or a drag term B* per Earth radius, |B*| below 1 (the lines' field).
CLI::Validator DragValidator() {
    return CLI::Validator(
        [](std::string& text) {
            if (text == "fit" || text == "zero")
                return std::string();
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // Requiring the end pointer at the end of the text refuses trailing characters, as in
            // "0.1x", and the empty text is refused separately because there both pointers would
            // agree. The bound is strict: 0.99 passes, 1 does not.
            if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(value) &&
                std::fabs(value) < 1.0)
                return std::string();
            return std::string("give fit, zero or a drag term B* from -1 to 1 per Earth radius");
        },
        "fit|zero|VALUE");
}

// Why the element-line file `request.tleFile` cannot be written, or "" when it can: a name is
// needed, "-" is not standard output here, and an input file would be read while it grows.
std::string TleFileProblem(const FitRequest& request) {
    if (request.tleFile.empty())
        return "--tle: give the name of a file";
    if (request.tleFile == "-")
        return "--tle -: the element lines go to a file, not to standard output";
    // Equal names match even when the file does not exist yet. The file system comparison also
    // catches another spelling or a link to the same file; with the error code it answers false
    // for a missing file instead of throwing.
    const auto isTle = [&request](const std::string& file) {
        std::error_code failure;
        return file == request.tleFile ||
               std::filesystem::equivalent(file, request.tleFile, failure);
    };
    if (std::any_of(request.files.begin(), request.files.end(), isTle))
        return "--tle " + request.tleFile + ": is also an observation file";
    std::vector<std::string> inputs = {request.sitesFile, request.siteFile, request.updateFile};
    inputs.insert(inputs.end(), request.catalogFiles.begin(), request.catalogFiles.end());
    // An empty name means the option was not given, so it is passed over.
    if (std::any_of(inputs.begin(), inputs.end(),
                    [&isTle](const std::string& file) { return !file.empty() && isTle(file); }))
        return "--tle " + request.tleFile + ": is also an input of the fit";
    return "";
}

// Whether the observations come from standard input: no file, or "-".
bool ReadsStandardInput(const FitRequest& request) {
    // One "-" among named files is enough.
    return request.files.empty() ||
           std::find(request.files.begin(), request.files.end(), "-") != request.files.end();
}

} // namespace

// Returns -1 when the fit should go ahead, otherwise the status with which the command ends. The
// fields of `request` that need conversion are filled only after a successful parse, so a caller
// must not use it after any other result.
int ReadFitOptions(const std::vector<std::string>& arguments, const FitStreams& streams,
                   FitRequest& request) {
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is kept.
    // This is only the default, which --threads overwrites.
    request.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    std::string heightsText; // "H1,H2" as given
    std::string tleStyle = "published";
    CLI::App app{"Fits an orbit to every pass of observers' IOD, UK and RDE observation files.",
                 "tarnex fit"};
    app.add_option("FILE", request.files, "observation files; none or - for standard input");
    app.add_option("--sites", request.sitesFile,
                   "station list: number, code, latitude, "
                   "longitude (east), elevation (m), name");
    app.add_option("--site", request.siteFile,
                   "site file of the interactive program, for stations not in the list");
    app.add_option("--heights", heightsText, "starting heights H1,H2 in km (default: searched)")
        ->check(HeightsValidator(), "H1,H2");
    app.add_option("--gap", request.gapMinutes, "longest gap inside one pass, minutes")
        ->check(PositiveValidator("minutes"))
        ->capture_default_str();
    app.add_flag("--json", request.json, "one JSON object per pass instead of the table");
    app.add_option("--tle", request.tleFile, "append the element lines of every solved pass");
    app.add_option("--tle-style", tleStyle,
                   "published: two-line format with checksums; tarnex: the save's three lines")
        ->check(CLI::IsMember({"published", "tarnex"}))
        ->capture_default_str();
    app.add_flag("--join", request.join,
                 "fit all passes of each object together (two-body and J2 drift): one result "
                 "an object");
    app.add_option("--threads", request.threads, "threads fitting passes (default: all cores)")
        ->check(PositiveValidator("threads"));
    // Stands for "option not given": DragValidator does not accept the word, so DragOf sees it
    // only from here.
    std::string bstarText = "auto";
    app.add_option("--bstar", bstarText,
                   "drag term B* of the mean elements: fit, zero or a value per Earth radius "
                   "(default: fitted for passes spanning two days or more with perigee below "
                   "1000 km, else zero)")
        ->check(DragValidator(), "fit|zero|VALUE");
    app.add_option("--update", request.updateFile,
                   "element sets to start the mean elements from: each object's newest set not "
                   "after its pass");
    app.add_option("--catalog", request.catalogFiles,
                   "element sets to identify each pass against (as tarnex identify does, its "
                   "default tolerances); an identified object's mean elements start from its "
                   "newest set before the pass")
        ->allow_extra_args(false); // one file an option: the observation files after it stay theirs
    app.add_flag("--residuals", request.residuals,
                 "under each row of the table, every point: time, station, angles, residual "
                 "across the track (arcsec) and along it (s), dropped points marked");
    app.add_flag("--wide", request.wide,
                 "the table with each pass on one line of 157 columns (and its uncertainties "
                 "under it) instead of within 80");
    // CLI11's parse of a vector takes the arguments from the back, so they must be handed over in
    // reverse; in the given order, values would come before their options.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        // A call for help arrives as a ParseError too. exit() prints the help or the message to
        // the fitting stream and returns 0 for help, which counts as success; every other code
        // becomes the one usage error.
        const int code = app.exit(failure, *streams.output, *streams.error);
        if (code == 0)
            return FIT_ALL_SOLVED;
        return FIT_USAGE_ERROR;
    }
    const std::vector<double> heights = ReadHeights(heightsText);
    // Without --heights the text is empty, ReadHeights returns nothing and heightsGiven keeps its
    // default.
    if (heights.size() == 2) {
        request.fit.heightsGiven = true;
        request.fit.height1 = heights[0];
        request.fit.height2 = heights[1];
    }
    // IsMember has limited the text to two words, so anything but "tarnex" is "published".
    request.tleStyle =
        tleStyle == "tarnex" ? ElementLineStyle::Tarnex : ElementLineStyle::Published;
    request.drag = DragOf(bstarText);
    // Counting the option, rather than testing the name, separates an empty name given on purpose,
    // which is an error, from no --tle at all.
    if (app.count("--tle") > 0) {
        const std::string problem = TleFileProblem(request);
        if (!problem.empty()) {
            *streams.error << "tarnex fit: " << problem << "\n";
            return FIT_USAGE_ERROR;
        }
    }
    return -1;
}

// Any status of 0 or above from ReadFitOptions ends the command at once, help included; only the
// negative one leads on to RunFit, whose result becomes the command's.
int RunFitCommand(const std::vector<std::string>& arguments, const FitStreams& streams) {
    FitRequest request;
    const int parsed = ReadFitOptions(arguments, streams, request);
    if (parsed >= 0)
        return parsed;
    // Without a file on a terminal the command would seem to hang: say what it waits for.
    if (streams.inputIsTerminal && ReadsStandardInput(request))
        *streams.error << "tarnex fit: reading observations from standard input (end with "
                          "Ctrl+D)\n";
    return RunFit(request, streams);
}
