#pragma once

#include "fit/orbit_model.h"
#include "fit/pass_result.h"
#include "orbit/records.h"

#include <span>

// How well a solved result's orbit carries its points, against what the points state.
enum class FitQuality {
    Good,
    Poor // the RMS residual beyond three times the points' stated uncertainties
};

// Poor when result.rmsArcsec exceeds three times the RMS of the used points' stated
// uncertainties (each point's sigma in both angles: the residual length's scale); Good
// otherwise, and for a result without used points.
[[nodiscard]] FitQuality QualityOf(const PassResult& result);

// The quality of `elements` moving by `model` over the used `points`, by the same rule.
[[nodiscard]] FitQuality QualityOf(std::span<const PassPoint> points, const ElementSet& elements,
                                   OrbitModel model);

// "good" or "poor".
[[nodiscard]] const char* QualityWord(FitQuality quality);
