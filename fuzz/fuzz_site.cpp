#include "orbit/errors.h"
#include "site/site_records.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as a site file: either a site of finite values or a rejection by its error number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const SiteParse parse = ParseSiteRecords(bytes);
    if (parse.error == 0) {
        if (!std::isfinite(parse.site.latitude) || !std::isfinite(parse.site.longitude) ||
            !std::isfinite(parse.site.altitude))
            std::abort();
    } else if (parse.error != ERR_PAST_END_OF_FILE && parse.error != ERR_OVERFLOW &&
               parse.error != ERR_ACCESS) {
        std::abort();
    }
    return 0;
}
