#pragma once

// What `tarnex identify` writes for a pass: a table row readable in 80 columns, or a JSON line.

#include "fit/passes.h"
#include "identify/identify_pass.h"

#include <string>

// The heading of the table and its line under it, each ended by a line feed.
[[nodiscard]] std::string IdentifyTableHeading();

// One row of the table for a pass, ended by a line feed: the object the lines name ("-" for
// none), station, points, the time of its middle observation (UTC), the catalogue number it is
// identified as ("-" for none) with that object's cross-track miss (degrees), time offset
// (seconds) and set age (days); then, when there is one, the message on lines of their own
// (broken between words within 80 columns), and for a pass without a match the nearest
// candidate's figures.
[[nodiscard]] std::string IdentifyTableRow(const Pass& pass, const Identification& result);

// One JSON object on one line, ended by a line feed, with the keys object, designator, station,
// epoch (the middle observation, UTC), points, identified (the catalogue number as text, or
// null), candidates ({number, name, cross_deg, along_s, age_days, match}, best first) and
// message (null when there is nothing to say). Bytes of names that are not UTF-8 are replaced.
[[nodiscard]] std::string IdentifyJsonLine(const Pass& pass, const Identification& result);
