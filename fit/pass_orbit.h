#pragma once

#include "fit/orbit_fit.h"
#include "fit/orbit_model.h"
#include "fit/pass_point.h"
#include "orbit/records.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

// What a pass's orbit was fitted as.
enum class FitMethod {
    ThreePoint,   // the three-point orbit itself: no point beyond the three to refine it with
    LeastSquares, // the six elements over every point
    Circular      // e = 0: radius, inclination, node and argument of latitude over every point
};

// The orbit of a pass and how it was found.
struct PassOrbit {
    bool solved = false;
    FitMethod method = FitMethod::LeastSquares;
    OrbitFit fit;        // the fit reported (the last one tried when not solved)
    int dropped = 0;     // points marked unused as outliers
    std::string message; // the circular orbit's note, or why not solved; "" otherwise
};

// The message of a pass of two points fitted as a circular orbit.
inline const std::string TWO_POINT_MESSAGE = "two points: circular orbit assumed";

// The message of a pass fitted as a circular orbit.
inline const std::string CIRCULAR_MESSAGE =
    "arc too short for eccentricity: circular orbit assumed";

// Six-element fits of starts over every point of one set of points, kept by one FitPassOrbit
// for a later one over the same points: a start fitted again from the same points has the same
// fit to the bit, so it is taken from here in place of fitting it again.
class StartFits {
  public:
    // The fit kept for `start` (the same bits in every field), or nullptr.
    [[nodiscard]] const OrbitFit* Find(const ElementSet& start) const;
    void Keep(const ElementSet& start, const OrbitFit& fit);

  private:
    std::vector<std::pair<ElementSet, OrbitFit>> fits_;
};

// The orbit of the points of a pass (or of several passes of one object, on one epoch): the
// six elements from each of `starts` (the three-point orbits; the circular starts when none),
// the fit with the smallest chi-squared kept; outliers beyond 3 sigma of the fit (its own scatter,
// leaving the point out) dropped one at a time, at most a third of the points, and the fit
// repeated; then, when that fit is not determined, the circular orbit, and when that is not
// determined either, not solved. Marks dropped points used = false (and every other true).
// When `threePointStarts`, a pass of exactly three points keeps its first start, the
// three-point orbit, as it is (method ThreePoint), with the uncertainties its points' sigmas
// give, when they fix it by the rule of every six-element fit and its perigee is above the
// surface; when not, the circle through the three points is fitted and kept when it is
// determined and carries them (good quality), with a message saying why; else the three-point
// orbit stands with a message that it is undetermined (not solved when below the surface).
// With `known`, the six-element fits of the starts over every point are taken from it when
// kept there and kept there when made: `known` must come from fits of these same points.
// Never raises.
[[nodiscard]] PassOrbit FitPassOrbit(std::span<PassPoint> points,
                                     std::span<const ElementSet> starts, OrbitModel model,
                                     bool threePointStarts = true, StartFits* known = nullptr);
