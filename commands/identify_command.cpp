/*
 * Turns the arguments after "identify" into an IdentifyRequest and runs it. The options are bound
 * straight to the fields of the request, so what the fields hold before parsing serves as the
 * defaults, in the help text too. The outcome of the parsing is one int: -1 means go on, and 0 or
 * more is an exit status returned before any input is read.
 */
#include "commands/identify_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// How the tolerances work, for the help text.
std::string ToleranceText(const Tolerances& t) {
    // std::to_string gives six decimals; the trailing zeros are cut, then a point left bare. So
    // 0.250000 becomes 0.25 and 10.000000 becomes 10: the search from the end stops at the point,
    // which keeps the zeros of the whole part.
    const auto number = [](double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    return "Each catalogue object's newest set from before the pass (at most --max-age days)\n"
           "is propagated by SGP4 to each observation. It matches when the root mean square\n"
           "of its misses across the track is at most --cross + --cross-per-day * age\n"
           "degrees, and its mean time offset along the track and the spread of the offsets\n"
           "at most --along + --along-per-day * age seconds (age in days at the pass): by\n"
           "default " +
           number(t.crossDegrees) + " + " + number(t.crossDegreesPerDay) + "/day degrees and " +
           number(t.alongSeconds) + " + " + number(t.alongSecondsPerDay) +
           "/day seconds,\n"
           "which admit nearly all real passes' own sets. A positive offset: the object\n"
           "comes later than its set says.\n"
           "Exit status 0 when every pass is identified and every line read, 1 when a pass\n"
           "has no match or a line was skipped, 2 for a usage error or a file that cannot be\n"
           "read.";
}

} // namespace

int ReadIdentifyOptions(const std::vector<std::string>& arguments, const IdentifyStreams& streams,
                        IdentifyRequest& request) {
    // hardware_concurrency returns 0 when the number is not known; the maximum turns that into one
    // thread.
    request.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // A reference into the request, so the options bound to `t` below fill the request itself.
    Tolerances& t = request.identify.tolerances;
    CLI::App app{"Identifies each pass of observers' IOD, UK and RDE files against a catalogue of "
                 "element sets.",
                 "tarnex identify"};
    // Built before the parsing, so the footer shows the default tolerances even when others are
    // given on the same command line.
    app.footer(ToleranceText(t));
    app.add_option("FILE", request.files, "observation files; none or - for standard input");
    app.add_option("--catalog", request.catalogFiles,
                   "element-set file (name line and two lines a set); may be repeated")
        ->required();
    app.add_option("--sites", request.sitesFile,
                   "station list: number, code, latitude, longitude (east), elevation (m), name");
    app.add_option("--site", request.siteFile,
                   "site file of the interactive program, for stations not in the list");
    // At least 1, because the table row takes its figures from the first candidate of an
    // identified pass.
    app.add_option("--top", request.identify.top, "candidates listed a pass, best first")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--max-age", request.identify.maxAgeDays, "oldest set used, days")
        ->check(CLI::Range(1e-6, 36525.0))
        ->capture_default_str();
    app.add_option("--cross", t.crossDegrees, "cross-track tolerance of a new set, degrees")
        ->check(CLI::Range(1e-6, 180.0))
        ->capture_default_str();
    // Zero is allowed for the growth but not for the tolerance itself; it makes the tolerance the
    // same at every age. With --cross 0.5 and --cross-per-day 0.1, a set 3 days old is allowed 0.5
    // + 0.1 * 3 = 0.8 degrees.
    app.add_option("--cross-per-day", t.crossDegreesPerDay,
                   "its growth a day of the set's age, degrees")
        ->check(CLI::Range(0.0, 180.0))
        ->capture_default_str();
    app.add_option("--along", t.alongSeconds, "along-track tolerance of a new set, seconds")
        ->check(CLI::Range(1e-6, 1e6))
        ->capture_default_str();
    app.add_option("--along-per-day", t.alongSecondsPerDay,
                   "its growth a day of the set's age, seconds")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    app.add_option("--gap", request.gapMinutes, "longest gap inside one pass, minutes")
        ->check(CLI::Range(1e-6, 1e9))
        ->capture_default_str();
    app.add_flag("--json", request.json, "one JSON object per pass instead of the table");
    // The default is not captured as a number, since it depends on the machine; the help gives it
    // in words.
    app.add_option("--threads", request.threads, "threads identifying passes (default: all cores)")
        ->check(CLI::Range(1, 1024));
    // CLI11 takes the arguments of a vector from its back, so they are handed over in reverse:
    // "--top", "5" becomes "5", "--top". In the given order a value would be met before its
    // option.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        // A request for help also arrives as a ParseError; `exit` prints the help and returns 0
        // for it. The various nonzero codes CLI11 has for real errors all become the one usage
        // status.
        return app.exit(failure, *streams.output, *streams.error) == 0 ? IDENTIFY_ALL_IDENTIFIED
                                                                       : IDENTIFY_USAGE_ERROR;
    }
    // A range lets "nan" through: no comparison with it fails.
    for (const double value : {request.identify.maxAgeDays, t.crossDegrees, t.crossDegreesPerDay,
                               t.alongSeconds, t.alongSecondsPerDay, request.gapMinutes})
        if (!std::isfinite(value)) {
            *streams.error << "tarnex identify: a number option is not a number\n";
            return IDENTIFY_USAGE_ERROR;
        }
    // Outside the exit statuses 0 to 2, so the caller can tell it from a status by its sign.
    return -1;
}

int RunIdentifyCommand(const std::vector<std::string>& arguments, const IdentifyStreams& streams) {
    IdentifyRequest request;
    const int parsed = ReadIdentifyOptions(arguments, streams, request);
    if (parsed >= 0)
        return parsed;
    return RunIdentify(request, streams);
}
