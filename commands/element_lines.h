#pragma once

#include "fit/pass_result.h"
#include "fit/passes.h"
#include "results/element_file.h"

#include <string>
#include <string_view>

// The name line of a pass's element set: its catalogue number and designator, as far as known.
[[nodiscard]] std::string PassName(const Pass& pass);

// The published two-line lines of a solved result's SGP4/SDP4 mean elements (result.mean), so
// that other programs propagate them as they are meant: catalogue number (00000 when the
// observations have none) and classification U, the designator, the epoch, B* (zero
// derivatives of the mean motion), element set number 1, revolution number 0, checksums.
struct PublishedLines {
    ElementLines lines;
    std::string problem; // why there are none (mean elements not determined, a field that
                         // does not fit its columns); "" when written
};
[[nodiscard]] PublishedLines PublishedElementLines(const Pass& pass, const PassResult& result);

// The three lines the interactive program's save writes for the same elements, the epoch from
// the middle observation's date and time as the form holds them (seconds to four decimals), the
// name from PassName and the identifier the catalogue number followed by U. Raises 6 or 9 as
// the result texts do.
[[nodiscard]] ElementLines TarnexElementLines(const Pass& pass, const PassResult& result);

// The published lines as written to a file: each ended by a line feed.
[[nodiscard]] std::string PublishedBlock(const ElementLines& lines);
