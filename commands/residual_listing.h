#pragma once

#include "fit/pass_result.h"
#include "fit/passes.h"

#include <string>

// The observers' report of a result (fit --residuals): a heading and one line a point, within
// 80 columns, each ended by a line feed: the UTC time, the station, the angles as the line
// gives them (right ascension and declination in degrees of its equinox, or azimuth and
// elevation), the residual across the track (arcsec, positive to the left of the motion) and
// along it (seconds the object is ahead), and whether the fit used the point. Nothing for a
// result that is not solved. result.track must be set (SetTrackResiduals).
[[nodiscard]] std::string ResidualListing(const Pass& pass, const PassResult& result);
