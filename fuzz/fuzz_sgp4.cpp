// Any numbers as mean elements and times, as a fit's iterations may hand them to the model:
// nothing may crash, hang or read outside its memory, a set is prepared or refused by name,
// and a prepared set's state at a time is finite wherever the model gives it.

#include "fuzz/finite_state.h"
#include "fuzz/require.h"
#include "sgp4/model.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The next double of the input, zero past its end.
double Next(const uint8_t*& data, std::size_t& size) {
    double value = 0;
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    MeanElements e;
    e.epochJd = 2451545.0;
    e.epochFraction = 0.25;
    // Elements near those of real sets more often than not: a byte says which are raw doubles.
    const uint8_t raw = size > 0 ? data[0] : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    double* fields[] = {&e.meanMotion, &e.eccentricity, &e.inclination, &e.raan,
                        &e.argPerigee, &e.meanAnomaly,  &e.bstar};
    const double scale[] = {0.1, 1.0, 3.2, 6.3, 6.3, 6.3, 1e-3};
    for (int k = 0; k < 7; ++k) {
        const double value = Next(data, size);
        *fields[k] = (raw >> k) & 1
                         ? value
                         : scale[k] * std::fabs(std::fmod(std::isfinite(value) ? value : 0.0, 1.0));
    }
    ModelRecord record;
    if (PrepareModel(e, record) != ModelError::None)
        return 0;
    for (int k = 0; k < 4; ++k) {
        // Times within 20 years of the epoch: far beyond, a resonant orbit integrates for long.
        const double t = std::fmod(Next(data, size), 1.0e7);
        TemeState state;
        const ModelError error = Propagate(record, std::isfinite(t) ? t : 0.0, state);
        if (error == ModelError::None || error == ModelError::Decayed)
            Require(Finite(state));
    }
    return 0;
}
