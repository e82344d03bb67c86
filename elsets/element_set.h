#pragma once

// The element set of two-line element-set lines, as read and written in one place.

#include "sgp4/model.h"

#include <string>

// One element set: the name line (if any) and its lines 1 and 2.
struct ElementSetEntry {
    std::string name;          // the name line without a leading "0 " and trailing blanks
    int catalogNumber = 0;     // 0..339999; above 99999 written in Alpha-5 ("A0000" = 100000)
    char classification = 'U'; // column 8 as written: U, C, S or a blank
    std::string designator;    // international designator, columns 10-17 without blanks after
    MeanElements elements;     // epoch, elements, drag terms in the model's units
    int elementNumber = 0;     // element set number, 0..9999
    int revolutionNumber = 0;  // revolution number at the epoch, 0..99999
    int line = 0;              // number of the line of line 1 in its file, from 1
};
