// Any bytes as an element-set file: nothing may crash, hang or throw. Every message names the
// file, and a NUL byte refuses the input with one message. Every set read that the writer
// takes is written as two lines of 69 columns that read back, checksums checked, as one set
// whose lines are the same again. Every set the model takes propagates to a finite state
// wherever it gives no error, and to the same state from kept resonance states as without.

#include "elsets/reader.h"
#include "elsets/writer.h"
#include "fuzz/finite_state.h"
#include "fuzz/require.h"
#include "sgp4/model.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool Same(const TemeState& a, const TemeState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The lines of a written set read back and written again.
void RequireRoundTrip(const ElementSetEntry& entry) {
    ElementSetLines lines;
    if (WriteElementSet(entry, lines) != ElementFieldError::None)
        return;
    Require(lines.line1.size() == 69 && lines.line2.size() == 69);
    std::istringstream in(lines.line1 + "\n" + lines.line2 + "\n");
    const ElementSetReading again = ReadElementSets(in, "written.tle");
    Require(again.messages.empty() && again.entries.size() == 1);
    ElementSetLines rewritten;
    Require(WriteElementSet(again.entries[0], rewritten) == ElementFieldError::None);
    Require(rewritten.line1 == lines.line1 && rewritten.line2 == lines.line2);
}

// The model at a few times around the epoch, with and without kept resonance states.
void RequireFiniteStates(const ElementSetEntry& entry) {
    ModelRecord record;
    if (PrepareModel(entry.elements, record) != ModelError::None)
        return;
    const double times[] = {0.0, 90.0, -720.0, 1440.0, 2000.5};
    TemeState without[5];
    ModelError errors[5];
    for (int k = 0; k < 5; ++k) {
        errors[k] = Propagate(record, times[k], without[k]);
        if (errors[k] == ModelError::None || errors[k] == ModelError::Decayed)
            Require(Finite(without[k]));
    }
    StoreResonanceStates(record, -720.0, 2000.5);
    for (int k = 0; k < 5; ++k) {
        TemeState with = without[k];
        Require(Propagate(record, times[k], with) == errors[k]);
        Require(Same(with, without[k]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ElementSetReadOptions options;
    // Half the inputs without the checksums, so that the fuzzer reaches the fields.
    options.checkChecksums = size > 0 && (data[0] & 1) == 1;
    std::istringstream in{std::string(bytes)};
    const ElementSetReading reading = ReadElementSets(in, "sets.tle", options);
    for (const std::string& message : reading.messages)
        Require(message.rfind("sets.tle:", 0) == 0);
    if (bytes.find('\0') != std::string_view::npos)
        Require(reading.entries.empty() && reading.messages.size() == 1);
    for (const ElementSetEntry& entry : reading.entries) {
        Require(entry.catalogNumber >= 0 && entry.catalogNumber <= 339999);
        RequireRoundTrip(entry);
        RequireFiniteStates(entry);
    }
    return 0;
}
