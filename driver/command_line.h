#pragma once

#include <string>
#include <vector>

// What the command line asks for: the program takes no arguments besides --help and --version.
enum class CommandLineRequest { Run, Help, Version, UsageError };

[[nodiscard]] CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments);

// The texts printed for --help, --version and a usage error.
[[nodiscard]] std::string HelpText();
[[nodiscard]] std::string VersionText();
[[nodiscard]] std::string UsageText();
