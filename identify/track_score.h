#pragma once

// How far an element set's track lies from the sight lines of a pass: the time offset along the
// track and the miss across it, by the SGP4/SDP4 model.

#include "identify/sight_lines.h"
#include "sgp4/model.h"

#include <span>

// Where the set's object passes one sight line.
struct LineCrossing {
    double offsetSeconds = 0; // from the observation to the object's closest approach to the line
    double missDegrees = 0;   // angle at the site between the line and the object at that time
};

// The track of a set against a pass.
struct TrackScore {
    ModelError error = ModelError::None; // why the model could not place the object, or None
    double crossDegrees = 0;             // root mean square of the points' misses across the track
    double alongSeconds = 0;  // mean time offset: positive when the set's object reaches the
                              // sight lines later than observed (the object runs ahead of it)
    double spreadSeconds = 0; // root mean square of the points' offsets about that mean
};

// The crossing of `line` by the object of `record`, searched from `startSeconds` after the
// observation: Newton steps on the time at which the object's distance from the line is least
// (the motion across the line taken as straight for each step), until a step is below a
// millisecond or after 6 steps. Returns the model's error when it cannot place the object.
[[nodiscard]] ModelError CrossLine(const ModelRecord& record, const SightLine& line,
                                   double startSeconds, LineCrossing& crossing);

// The score of `record` against `lines` (at least one), each line's crossing searched from
// `startSeconds`. Raises no RuntimeError; a model failure is the score's error.
[[nodiscard]] TrackScore ScoreTrack(const ModelRecord& record, std::span<const SightLine> lines,
                                    double startSeconds);
