#pragma once

// Units of the element-set lines against the model's: degrees and revolutions a day on the
// lines, radians and radians a minute in the elements, converted as the reference does.

#include "sgp4/constants.h"

inline const double DEGREES_TO_RADIANS = MODEL_PI / 180.0;
inline const double RADIANS_TO_DEGREES = 180.0 / MODEL_PI;
// Minutes a day per radian: revolutions a day over radians a minute (the reference's xpdotp).
inline const double REVOLUTIONS_PER_DAY = MINUTES_PER_DAY / (2.0 * MODEL_PI);
