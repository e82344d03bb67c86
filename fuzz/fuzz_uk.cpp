// Any bytes as the lines of an UK file; each line also after the first 33 columns of a valid one
// (see observation_lines.h for what is checked).

#include "fuzz/observation_lines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckLines("", "0401401267504050320170296  010  1", data, size);
    return 0;
}
