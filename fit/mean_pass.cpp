#include "fit/mean_pass.h"

#include "orbit/errors.h"
#include "orbit/units.h"

namespace {

// The time step over which the motion on the sky is taken: short beside a pass, long enough
// for the difference to stand well above rounding.
const double TRACK_STEP_SECONDS = 1.0;

} // namespace

void AddMeanElements(PassResult& result, const DragOption& drag,
                     const std::optional<MeanElements>& known) {
    if (result.outcome != FitOutcome::Solved)
        return;
    MeanOrbitStart start;
    start.twoBody = result.elements;
    start.circular = result.method == FitMethod::Circular;
    start.threePoint = result.method == FitMethod::ThreePoint;
    start.epoch = result.epoch;
    start.known = known;
    std::vector<PassPoint> points = result.points; // the two-body fit's own flags stay as they are
    result.mean = std::make_shared<const MeanFit>(FitMeanOrbit(points, start, drag));
}

void SetTrackResiduals(PassResult& result) {
    result.track.clear();
    if (result.outcome != FitOutcome::Solved)
        return;
    for (std::size_t i = 0; i < result.points.size() && i < result.residuals.size(); ++i) {
        PassPoint later = result.points[i];
        later.minutes += TRACK_STEP_SECONDS / SECONDS_PER_MINUTE;
        try {
            const PointResidual moved = ModelResidualOf(later, result.elements, result.model);
            result.track.push_back(TrackResidualOf(result.residuals[i], moved, TRACK_STEP_SECONDS));
        } catch (const RuntimeError&) {
            result.track.push_back({});
        }
    }
}
