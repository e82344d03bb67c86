#pragma once

#include "fit/mean_fit.h"
#include "orbit/records.h"
#include "orbit/time.h"

#include <optional>
#include <span>

// How the drag term B* of a mean-element fit is chosen.
enum class DragChoice {
    Automatic, // fitted for a track of at least two days with its perigee below 1000 km, else 0
    Fit,       // always fitted
    Zero,      // held at 0
    Given      // held at the value given
};

struct DragOption {
    DragChoice choice = DragChoice::Automatic;
    double bstar = 0; // per Earth radius, for Given
};

// What the mean-element fit of a two-body orbit starts from.
struct MeanOrbitStart {
    ElementSet twoBody;      // the two-body fit's elements at the epoch (minutes 0)
    bool circular = false;   // the two-body fit was a circle: e held at 0
    bool threePoint = false; // three points, which fix the six elements exactly: their fit
                             // stands however loose its sigmas, as the three-point orbit does
    JulianInstant epoch;     // UTC instant of minutes = 0
    std::optional<MeanElements> known; // an element set of the object (--update, a catalogue)
};

// The SGP4/SDP4 mean elements of a pass or of joined passes: from the mean elements whose model
// state at the epoch is the two-body fit's (and from a known set of the object moved to the
// epoch, when there is one, which then also holds the fit near itself: KnownMeanElements),
// least squares over the used points of `points`; where the points span more than a
// revolution, also from the mean motions one revolution more and fewer over the span, the best
// fit kept and its message saying when another count fits within twice its RMS. Points whose larger
// residual lies beyond 3 sigma of the fit are dropped as in the two-body fit (used = false), at
// most a third of them. Never throws.
[[nodiscard]] MeanFit FitMeanOrbit(std::span<PassPoint> points, const MeanOrbitStart& start,
                                   const DragOption& drag);
