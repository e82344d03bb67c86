#pragma once

#include "fit/pass_result.h"
#include "fit/passes.h"
#include "results/element_file.h"

#include <string>
#include <string_view>

// The modulo-10 checksum of a two-line element line: the sum of its digits, each "-" counting
// 1, over its first 68 characters.
[[nodiscard]] int ElementLineChecksum(std::string_view line);

// The name line of a pass's element set: its catalogue number and designator, as far as known.
[[nodiscard]] std::string PassName(const Pass& pass);

// The element set of a solved pass in the published two-line format: catalogue number (00000
// when the observations have none) and classification U, the designator, the epoch as
// YYDDD.DDDDDDDD, zero derivatives and drag term, ephemeris type 0, element set number 1,
// revolution number 0, rounded fields and the checksum in column 69 of both lines. The elements
// are the osculating two-body ones of the fit.
[[nodiscard]] ElementLines PublishedElementLines(const Pass& pass, const PassResult& result);

// The three lines the interactive program's save writes for the same elements, the epoch from
// the middle observation's date and time as the form holds them (seconds to four decimals), the
// name from PassName and the identifier the catalogue number followed by U. Raises 6 or 9 as
// the result texts do.
[[nodiscard]] ElementLines TarnexElementLines(const Pass& pass, const PassResult& result);

// The published lines as written to a file: each ended by a line feed.
[[nodiscard]] std::string PublishedBlock(const ElementLines& lines);
