// Any bytes as the lines of an RDE block after its header and first day line; each line also
// after a designator (see observation_lines.h for what is checked).

#include "fuzz/observation_lines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckLines("2420 0309 0.211 1204\n03\n", "0401203 ", data, size);
    return 0;
}
