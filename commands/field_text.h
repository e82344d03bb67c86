#pragma once

#include <string>
#include <string_view>

// The fields of the fit's text output, written as printf writes them but without the cost of a
// format string.

// Appends `text` in `width` columns, padded on the left (`left` false) or the right; a longer
// text is never cut, as printf's %*s.
void AppendPadded(std::string& out, std::string_view text, int width, bool left = false);

// Appends `value` with `decimals` after the point in `width` columns, padded on the left with
// spaces or (`zeros`) with zeros after the sign: printf's %*.*f and %0*.*f, with the same
// correctly rounded digits (and printf's own words for a value that is not finite).
void AppendFixed(std::string& out, double value, int width, int decimals, bool zeros = false);

// Appends `value` in at least `digits` characters, zeros after the sign: printf's %0*d.
void AppendZeroPadded(std::string& out, int value, int digits);
