#pragma once

#include "fit/pass_orbit.h"
#include "fit/pass_result.h"
#include "fit/passes.h"

#include <string>
#include <vector>

// The UTC instant of `m` in ISO 8601 to the millisecond (cut, not rounded), as
// "2020-03-16T19:22:05.771Z".
[[nodiscard]] std::string IsoTime(const Measurement& m);

// The heading of the table, within 80 columns: the first line of a pass's columns, the second
// line's and the third's, and a rule, each ended by a line feed.
[[nodiscard]] std::string TableHeading();

// The lines of a pass in the table, each within 80 columns and ended by a line feed: object,
// station, points used of all, arc in seconds, epoch and outcome (with the points dropped as
// outliers); for a solved pass then mean motion (rev/day), eccentricity, inclination, node,
// perigee, mean anomaly (degrees) and the RMS residual (arcsec), and under them the 1-sigma of
// each element ("-" for one held, ">180" for an angle known to no better than half a turn, ">1"
// for such an eccentricity), the method and the quality ("circular, good"). An outcome too long
// for the first line goes on its own line under the epoch. Passes fitted together (`parts` not
// empty) add lines naming each; a result identified against a catalogue a line of what it was
// identified as, and a solved one whose message says more than its method (not the circle's
// plain note) that message; these lines are broken between words within 80 columns.
[[nodiscard]] std::string TableRow(const Pass& pass, const PassResult& result,
                                   const std::vector<PassSummary>& parts = {});

// The heading of the wide table (--wide) and its line under it, each ended by a line feed.
[[nodiscard]] std::string WideTableHeading();

// One row of the wide table for a pass, ended by a line feed: object, station, points used of
// all, arc in seconds, outcome, epoch, mean motion (rev/day), eccentricity, inclination, node,
// perigee, mean anomaly (degrees) and the RMS residual (arcsec); the orbit's columns are "-"
// when it is not solved. A solved pass has a second line: its method (and the points dropped as
// outliers) under the outcome, and the 1-sigma of each element under it (as TableRow).
// Passes fitted together (`parts` not empty) add a line naming each.
[[nodiscard]] std::string WideTableRow(const Pass& pass, const PassResult& result,
                                       const std::vector<PassSummary>& parts = {});

// The span of the pass from its first to its last observation, seconds to the millisecond.
[[nodiscard]] double ArcSeconds(const Pass& pass);

// "three-point", "least-squares" or "circular".
[[nodiscard]] std::string MethodName(FitMethod method);

// Text of an outcome for the table ("solved", "convergence failure") and for JSON ("solved",
// "convergence-failure").
[[nodiscard]] std::string OutcomeWords(FitOutcome outcome);
[[nodiscard]] std::string OutcomeKey(FitOutcome outcome);
