#pragma once

#include "fit/mean_orbit.h"
#include "fit/pass_result.h"

#include <optional>

// Adds to a solved two-body result (a pass, or passes fitted together) its SGP4/SDP4 mean
// elements (result.mean): fitted over the points the two-body fit used, from the two-body orbit
// and from `known`, an element set of the object, when given; a circular two-body orbit keeps
// its eccentricity held. Does nothing for a result that is not solved. Never throws.
void AddMeanElements(PassResult& result, const DragOption& drag,
                     const std::optional<MeanElements>& known);

// Sets result.track: each point's two-body residual split along the track (the time by which
// the object is ahead of the orbit, seconds) and across it. Does nothing for a result that is
// not solved. Never throws: a point whose track cannot be taken gets no split (NaN-free zeros).
void SetTrackResiduals(PassResult& result);
