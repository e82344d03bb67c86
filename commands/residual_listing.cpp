/*
 * Formats a solved pass as text, pairing measurement, used flag and track residual by their shared
 * index.
 */
#include "commands/residual_listing.h"

#include "commands/report.h"
#include "orbit/units.h"

#include <cstdio>

std::string ResidualListing(const Pass& pass, const PassResult& result) {
    if (result.outcome != FitOutcome::Solved)
        return "";
    char heading[128];
    std::snprintf(heading, sizeof heading, "  %-24s %-5s %10s %10s %7s %8s\n", "time (UTC)",
                  "stat.", "angle1 deg", "angle2 deg", "cross \"", "along s");
    std::string text = heading;
    // Ends at the shorter of the two lists, so a solved result with an empty track gives the
    // heading alone.
    for (std::size_t i = 0; i < pass.measurements.size() && i < result.track.size(); ++i) {
        const Measurement& m = pass.measurements[i];
        // A point past the end of result.points counts as used and gets no "dropped" mark.
        const bool used = i >= result.points.size() || result.points[i].used;
        char line[128];
        // The process's numeric locale is the C one in the batch commands: printf's point.
        std::snprintf(line, sizeof line, "  %-24s %-5s %10.5f %+10.5f %7.1f %8.2f%s\n",
                      IsoTime(m).c_str(), m.station.c_str(), m.angle1, m.angle2,
                      result.track[i].cross * ARCSEC_PER_RADIAN, result.track[i].alongSeconds,
                      used ? "" : " dropped");
        text += line;
    }
    return text;
}
