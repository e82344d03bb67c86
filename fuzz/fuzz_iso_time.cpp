// Any bytes as a UTC time of the command line: nothing may crash or throw. A time that reads
// is written back (to the second, or the millisecond) as a time that reads again, within the
// rounding of what was written, unless it rounds into the year 10000, which is written with
// five digits; written to the second, a time given to the second and ending in "Z" is the text
// it came from.

#include "fuzz/require.h"
#include "predict/utc_time.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    JulianInstant instant;
    if (!ReadIsoTime(text, instant))
        return 0;
    Require(instant.dayFraction >= 0.0 && instant.dayFraction < 1.0);
    for (const int decimals : {0, 3}) {
        const std::string written = IsoTimeText(instant, decimals);
        if (written.rfind("10000-", 0) == 0)
            continue;
        JulianInstant again;
        Require(ReadIsoTime(written, again));
        const double rounding = decimals == 0 ? 0.5 : 0.0005;
        Require(std::fabs(SecondsBetween(instant, again)) <= rounding + 1e-6);
    }
    if (text.size() == 20 && text.back() == 'Z')
        Require(IsoTimeText(instant, 0) == text);
    return 0;
}
