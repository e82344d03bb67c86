#include "identify/track_score.h"

#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>

namespace {

const int CROSSING_STEPS = 6;
const double STEP_DONE_SECONDS = 1e-3;

// The object's position and velocity (km, km/s) `seconds` after the observation of `line`.
ModelError StateAt(const ModelRecord& record, const SightLine& line, double seconds, Vec3& position,
                   Vec3& velocity) {
    const MeanElements& e = record.elements;
    const double minutes =
        MinutesFrom(e.epochJd, e.epochFraction, line.instant) + seconds / SECONDS_PER_MINUTE;
    TemeState state;
    const ModelError error = Propagate(record, minutes, state);
    if (error != ModelError::None)
        return error;
    position.v = state.position;
    velocity.v = state.velocity;
    return ModelError::None;
}

} // namespace

ModelError CrossLine(const ModelRecord& record, const SightLine& line, double startSeconds,
                     LineCrossing& crossing) {
    // A step is kept within an eighth of a revolution, so that a start far from the crossing
    // walks toward it along the orbit instead of leaping past it.
    const double longestStep = TWO_PI / record.elements.meanMotion * SECONDS_PER_MINUTE / 8.0;
    double seconds = startSeconds;
    Vec3 position, velocity, fromSite, across;
    for (int step = 0;; ++step) {
        const ModelError error = StateAt(record, line, seconds, position, velocity);
        if (error != ModelError::None)
            return error;
        fromSite = VecSub(position, line.site);
        const double along = VecDot(fromSite, line.direction);
        // The part of the object's offset, and of its velocity, square to the line.
        across = VecSub(fromSite, VecScale(line.direction, along));
        const Vec3 moving =
            VecSub(velocity, VecScale(line.direction, VecDot(velocity, line.direction)));
        const double rate = VecDot(moving, moving);
        if (step == CROSSING_STEPS || rate == 0.0)
            break;
        const double change =
            std::clamp(-VecDot(across, velocity) / rate, -longestStep, longestStep);
        seconds += change;
        if (std::fabs(change) < STEP_DONE_SECONDS)
            break;
    }
    crossing.offsetSeconds = seconds;
    crossing.missDegrees =
        std::atan2(VecNorm(across), VecDot(fromSite, line.direction)) * RAD_TO_DEG;
    return ModelError::None;
}

TrackScore ScoreTrack(const ModelRecord& record, std::span<const SightLine> lines,
                      double startSeconds) {
    TrackScore score;
    // The offsets are summed about the first one, so that a spread of milliseconds is not lost
    // beside a mean offset of minutes.
    double first = 0, sumOffsets = 0, sumOffsetSquares = 0, sumMissSquares = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineCrossing crossing;
        score.error = CrossLine(record, lines[i], startSeconds, crossing);
        if (score.error != ModelError::None)
            return score;
        if (i == 0)
            first = crossing.offsetSeconds;
        const double offset = crossing.offsetSeconds - first;
        sumOffsets += offset;
        sumOffsetSquares += offset * offset;
        sumMissSquares += crossing.missDegrees * crossing.missDegrees;
    }
    const double count = static_cast<double>(lines.size());
    const double mean = sumOffsets / count;
    score.alongSeconds = first + mean;
    score.crossDegrees = std::sqrt(sumMissSquares / count);
    score.spreadSeconds = std::sqrt(std::max(0.0, sumOffsetSquares / count - mean * mean));
    return score;
}
