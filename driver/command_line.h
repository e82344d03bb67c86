#pragma once

#include <string>
#include <vector>

// What the command line asks for: no arguments run the interactive program; --help and
// --version print their text; "fit" as the first argument runs the batch fit on the arguments
// after it, "predict" the prediction, "identify" the identification against a catalogue.
enum class CommandLineRequest { Run, Help, Version, Fit, Predict, Identify, UsageError };

[[nodiscard]] CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments);

// The texts printed for --help, --version and a usage error.
[[nodiscard]] std::string HelpText();
[[nodiscard]] std::string VersionText();
[[nodiscard]] std::string UsageText();
