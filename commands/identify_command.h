#pragma once

// The options of `tarnex identify`.

#include "commands/identify_request.h"

#include <string>
#include <vector>

// Reads the arguments that follow "identify" into `request` (its threads as many as the
// machine's cores unless given). Returns -1 when the identification is to run; else the status
// to exit with, after the help text on the output (0) or the usage error on the error stream (2).
[[nodiscard]] int ReadIdentifyOptions(const std::vector<std::string>& arguments,
                                      const IdentifyStreams& streams, IdentifyRequest& request);

// Runs `tarnex identify` with the arguments that follow "identify": ReadIdentifyOptions, then
// RunIdentify. Returns one of the exit statuses of RunIdentify.
[[nodiscard]] int RunIdentifyCommand(const std::vector<std::string>& arguments,
                                     const IdentifyStreams& streams);
