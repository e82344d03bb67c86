#pragma once

// The fields of element-set lines: checksum, catalogue numbers, the implied-decimal and
// exponent forms, and plain decimals, read from and written to fixed columns. Locale-free.

#include <optional>
#include <string>
#include <string_view>

// The modulo-10 checksum of a line: its digits summed, each "-" counting 1, over columns 1-68.
[[nodiscard]] int LineChecksum(std::string_view line);

// A catalogue number of five columns: digits with leading blanks allowed ("   05" = 5), or
// Alpha-5, a letter other than I and O then four digits ("A0000" = 100000, "Z9999" = 339999).
// Nothing for anything else.
[[nodiscard]] std::optional<int> ParseCatalogNumber(std::string_view field);

// The digits of a whole number 0 <= value < 10^width, zero-filled to `width` columns.
[[nodiscard]] std::string ZeroFilled(long long value, int width);

// The five columns of a catalogue number 0..339999: "00005", "A0000".
[[nodiscard]] std::string CatalogNumberField(int number);

// A decimal number as the element lines write them: blanks around it, an optional sign, digits
// with an optional point ("  34.2682", " .00008885", "-.00000084", "0.00000000", "+.0000").
// The value is the nearest double to the decimal. Nothing when the field is not that.
[[nodiscard]] std::optional<double> ParseDecimal(std::string_view field);

// The implied-decimal form with exponent of 8 columns: a sign or blank, five digits taken as
// 0.DDDDD, the exponent's sign and digit (" 12345-3" = 0.12345e-3, "-11606-4", " 00000-0",
// "+00000+0"); the mantissa's blank may be left out with its column ("00000-0" in columns 2-8).
// Computed as the reference does: the mantissa times 10 to the exponent.
[[nodiscard]] std::optional<double> ParseExponentField(std::string_view field);

// The 8 columns of the exponent form for `value`, its mantissa rounded to 5 digits: " 12345-3",
// "-11606-4", zero " 00000-0". Nothing when |value| reaches 1e9 (no room for the exponent);
// values below 1e-14 are written as zero.
[[nodiscard]] std::optional<std::string> ExponentField(double value);

// `value` with `decimals` digits after the point, correctly rounded, right-aligned in `width`
// columns ("%8.4f"). Nothing when it needs more columns or is not finite.
[[nodiscard]] std::optional<std::string> FixedField(double value, int decimals, int width);
