// Any bytes as the lines of an IOD file; each line also after the first 44 columns of a valid one
// (see observation_lines.h for what is checked).

#include "fuzz/observation_lines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckLines("", "23908 96 029C   4171 E 20200316192205771 17 ", data, size);
    return 0;
}
