#pragma once

#include "commands/fit_request.h"

#include <string>
#include <vector>

// Reads the arguments that follow "fit" into `request` (its threads as many as the machine's
// cores unless given). Returns -1 when the fit is to run; else the status to exit with, after
// the help text on the output (0) or the usage error on the error stream (2).
[[nodiscard]] int ReadFitOptions(const std::vector<std::string>& arguments,
                                 const FitStreams& streams, FitRequest& request);

// Runs `tarnex fit` with the arguments that follow "fit": ReadFitOptions, then RunFit.
// Returns one of the exit statuses of RunFit.
[[nodiscard]] int RunFitCommand(const std::vector<std::string>& arguments,
                                const FitStreams& streams);
