#pragma once

// Lines 1 and 2 of an element set, column by column (columns counted from 1).

#include "elsets/element_set.h"

#include <string>
#include <string_view>

// Reads line 1 into `entry`: catalogue number, classification, designator, epoch, the mean
// motion's derivatives, B*, element set number. Returns what is wrong with the first bad
// field ("inclination (columns 9-16) is not a number: 'x'"), or "" when it reads. With
// `checkChecksum`, column 69 must be the line's checksum.
[[nodiscard]] std::string ReadLine1(std::string_view line, bool checkChecksum,
                                    ElementSetEntry& entry);

// Reads line 2 into `entry`: the six elements and the revolution number; the catalogue number
// into `catalogNumber`. Columns after 69 are not read. Returns as ReadLine1 does.
[[nodiscard]] std::string ReadLine2(std::string_view line, bool checkChecksum,
                                    ElementSetEntry& entry, int& catalogNumber);
