/*
 * Turns the program's arguments into one CommandLineRequest and supplies the texts that main
 * prints. ReadCommandLine looks at the first argument, and for the two options also at the count;
 * it does not check what follows a subcommand. The text functions only build strings and leave the
 * printing and the exit code to their caller.
 */
#include "driver/command_line.h"

#include "driver/version.h"

CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments) {
    // This test comes first because the later ones read arguments[0].
    if (arguments.empty())
        return CommandLineRequest::Run;
    // The options count only when they stand alone: --help with a further argument falls through
    // to UsageError, while "fit --help" is a Fit request whose --help is left to that command.
    if (arguments.size() == 1 && arguments[0] == "--help")
        return CommandLineRequest::Help;
    if (arguments.size() == 1 && arguments[0] == "--version")
        return CommandLineRequest::Version;
    if (arguments[0] == "fit")
        return CommandLineRequest::Fit;
    if (arguments[0] == "predict")
        return CommandLineRequest::Predict;
    if (arguments[0] == "identify")
        return CommandLineRequest::Identify;
    return CommandLineRequest::UsageError;
}

std::string HelpText() {
    return "Usage: tarnex\n"
           "       tarnex fit [options] FILE...\n"
           "       tarnex predict --tle FILE --from TIME --to TIME [options]\n"
           "       tarnex identify --catalog FILE [options] FILE...\n"
           "Computes the orbital elements of an Earth satellite from three angles-only\n"
           "observations made at one site, shows them and appends them to an element-set\n"
           "file as a name line and a two-line element set. Everything is entered in the\n"
           "program's dialogs on an 80x25 terminal; it takes no arguments.\n"
           "\n"
           "'tarnex fit' fits an orbit to every pass of observation files in the IOD, UK\n"
           "and RDE formats and prints a table, JSON lines or element lines; see\n"
           "'tarnex fit --help'.\n"
           "'tarnex predict' gives where the objects of element sets are seen from a\n"
           "station, or their passes; see 'tarnex predict --help'.\n"
           "'tarnex identify' tells which object of a catalogue of element sets each pass\n"
           "of observation files is; see 'tarnex identify --help'.\n"
           "\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "See tarnex(1) for the keys, the alerts and the file formats.\n";
}

std::string VersionText() {
    return std::string("tarnex ") + TARNEX_VERSION + "\n";
}

std::string UsageText() {
    // The same text serves every usage error, as the argument that failed is not passed in.
    return "tarnex: takes no arguments but 'fit', 'predict' or 'identify' (try 'tarnex --help')\n";
}
