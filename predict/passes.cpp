#include "predict/passes.h"

#include "predict/look_angles.h"
#include "predict/set_looks.h"
#include "predict/shadow.h"
#include "predict/utc_time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// How close the refinements come: rise, set and shadow edges by bisection, the highest point
// by golden sections (the elevation is flat there, so half a second is far inside 0.01 deg).
const double EDGE_SECONDS = 0.1;
const double HIGHEST_SECONDS = 0.5;
const double GOLDEN = 0.6180339887498949; // (sqrt(5) - 1) / 2

// One set's model and station, and the first refusal met while refining.
struct Search {
    const ModelRecord& model;
    const EarthFixedSite& site;
    const TimeGrid& grid;
    ModelError error = ModelError::None;
    JulianInstant errorTime;
};

// The object at one instant.
struct Sample {
    PassPoint point;
    std::array<double, 3> position = {0, 0, 0}; // TEME, km
};

// The object at `time` as seen from the station; false (the refusal kept) when the model
// refuses the time.
bool SampleAt(Search& search, const JulianInstant& time, const ObserverState& observer,
              Sample& sample) {
    TemeState state;
    const ModelError error =
        Propagate(search.model, MinutesSinceEpoch(search.model.elements, time), state);
    if (error != ModelError::None) {
        if (search.error == ModelError::None) {
            search.error = error;
            search.errorTime = time;
        }
        return false;
    }
    const Horizon horizon = HorizonOf(state.position, observer);
    sample = {{time, horizon.azimuth, horizon.elevation}, state.position};
    return true;
}

bool SampleAt(Search& search, const JulianInstant& time, Sample& sample) {
    return SampleAt(search, time, ObserverAt(search.site, time), sample);
}

JulianInstant Between(const JulianInstant& a, const JulianInstant& b, double share) {
    return AddSeconds(a, SecondsBetween(a, b) * share);
}

// The sample where the elevation crosses 0 between `below` and `above` (either in time order),
// by bisection to EDGE_SECONDS; the crossing's side above the horizon is kept. False on a
// refusal.
bool HorizonCrossing(Search& search, Sample below, Sample above, Sample& crossing) {
    while (std::fabs(SecondsBetween(below.point.time, above.point.time)) > EDGE_SECONDS) {
        Sample middle;
        if (!SampleAt(search, Between(below.point.time, above.point.time, 0.5), middle))
            return false;
        (middle.point.elevation >= 0 ? above : below) = middle;
    }
    crossing = above;
    return true;
}

// The highest sample between `a` and `b` (a before b) by golden sections to HIGHEST_SECONDS.
// False on a refusal.
bool HighestBetween(Search& search, const Sample& a, const Sample& b, Sample& highest) {
    JulianInstant low = a.point.time, high = b.point.time;
    Sample left, right;
    if (!SampleAt(search, Between(low, high, 1 - GOLDEN), left) ||
        !SampleAt(search, Between(low, high, GOLDEN), right))
        return false;
    while (SecondsBetween(low, high) > HIGHEST_SECONDS) {
        if (left.point.elevation >= right.point.elevation) {
            high = right.point.time;
            right = left;
            if (!SampleAt(search, Between(low, high, 1 - GOLDEN), left))
                return false;
        } else {
            low = left.point.time;
            left = right;
            if (!SampleAt(search, Between(low, high, GOLDEN), right))
                return false;
        }
    }
    highest = left.point.elevation >= right.point.elevation ? left : right;
    for (const Sample* end : {&a, &b})
        if (end->point.elevation > highest.point.elevation)
            highest = *end;
    return true;
}

// The Sun (TEME, km) at a time inside the grid, interpolated linearly between the grid's times
// around it (the times at either end for one outside), since the sky's own evaluation costs tens
// of microseconds: the Sun's path bends so little that the chord departs from it by 1/8 of the
// square of the angle it spans, 0.1 arcsecond for a step of 3 hours, 8 arcseconds (0.3 km of a
// low orbit's shadow edge) for a day.
std::array<double, 3> SunAt(const TimeGrid& grid, const JulianInstant& time) {
    const auto later = std::upper_bound(
        grid.times.begin(), grid.times.end(), time,
        [](const JulianInstant& t, const JulianInstant& u) { return SecondsBetween(u, t) < 0; });
    if (later == grid.times.begin())
        return grid.sky.front().sun;
    if (later == grid.times.end())
        return grid.sky.back().sun;
    const auto k = static_cast<std::size_t>(later - grid.times.begin());
    const double share =
        SecondsBetween(grid.times[k - 1], time) / SecondsBetween(grid.times[k - 1], grid.times[k]);
    std::array<double, 3> sun;
    for (std::size_t i = 0; i < 3; ++i)
        sun[i] = grid.sky[k - 1].sun[i] + (grid.sky[k].sun[i] - grid.sky[k - 1].sun[i]) * share;
    return sun;
}

// Whether the object is outside the Earth's umbra at the sample's time with the Sun at `sun`.
bool Sunlit(const Sample& sample, const std::array<double, 3>& sun) {
    return !InEarthShadow(sample.position, sun);
}

// The instant of the shadow's edge between a sunlit and a dark sample (either in time order),
// by bisection to EDGE_SECONDS. False on a refusal.
bool ShadowEdge(Search& search, Sample lit, Sample dark, JulianInstant& edge) {
    while (std::fabs(SecondsBetween(lit.point.time, dark.point.time)) > EDGE_SECONDS) {
        const JulianInstant time = Between(lit.point.time, dark.point.time, 0.5);
        Sample middle;
        if (!SampleAt(search, time, middle))
            return false;
        (Sunlit(middle, SunAt(search.grid, time)) ? lit : dark) = middle;
    }
    edge = Between(lit.point.time, dark.point.time, 0.5);
    return true;
}

// A sample in the pass and whether it is sunlit.
struct LitSample {
    Sample sample;
    bool sunlit = false;
};

// The sunlight of the pass from its samples in time order: the fraction of the time sunlit,
// edges between samples refined. False on a refusal.
bool SunlitFraction(Search& search, const std::vector<LitSample>& samples, double& fraction) {
    double sunlit = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const LitSample& a = samples[i - 1];
        const LitSample& b = samples[i];
        const double span = SecondsBetween(a.sample.point.time, b.sample.point.time);
        if (a.sunlit && b.sunlit)
            sunlit += span;
        if (a.sunlit == b.sunlit)
            continue;
        const Sample& lit = a.sunlit ? a.sample : b.sample;
        JulianInstant edge;
        if (!ShadowEdge(search, lit, a.sunlit ? b.sample : a.sample, edge))
            return false;
        sunlit += std::fabs(SecondsBetween(lit.point.time, edge));
    }
    const double whole =
        SecondsBetween(samples.front().sample.point.time, samples.back().sample.point.time);
    fraction = whole > 0 ? sunlit / whole : (samples.front().sunlit ? 1 : 0);
    return true;
}

// A pass being built: its rise, set and the grid's samples between them.
struct PassSpan {
    Sample rise;
    Sample set;
    std::size_t first = 0; // grid index of the first sample after the rise
    std::size_t last = 0;  // one past the last grid sample before the set
    bool risesInWindow = true;
    bool setsInWindow = true;
};

// The pass of `span`: its highest point, sunlight and the Sun's elevation. False on a refusal.
bool CompletePass(Search& search, const std::vector<Sample>& samples, const TimeGrid& grid,
                  const PassSpan& span, SatellitePass& pass) {
    // The highest grid sample and its neighbours (or the rise and set) bracket the highest point.
    std::size_t top = span.first;
    for (std::size_t k = span.first; k < span.last; ++k)
        if (samples[k].point.elevation > samples[top].point.elevation)
            top = k;
    const bool inside = span.first < span.last;
    const Sample& low = !inside || top == span.first ? span.rise : samples[top - 1];
    const Sample& high = !inside || top + 1 >= span.last ? span.set : samples[top + 1];
    Sample highest;
    if (!HighestBetween(search, low, high, highest))
        return false;
    std::vector<LitSample> lit;
    const auto add = [&](const Sample& sample, const std::array<double, 3>& sun) {
        lit.push_back({sample, Sunlit(sample, sun)});
    };
    const std::array<double, 3> highestSun = SunAt(grid, highest.point.time);
    add(span.rise, SunAt(grid, span.rise.point.time));
    for (std::size_t k = span.first; k < span.last; ++k) {
        if (SecondsBetween(highest.point.time, grid.times[k]) > 0 &&
            SecondsBetween(lit.back().sample.point.time, highest.point.time) > 0)
            add(highest, highestSun);
        add(samples[k], grid.sky[k].sun);
    }
    if (SecondsBetween(lit.back().sample.point.time, highest.point.time) > 0)
        add(highest, highestSun);
    add(span.set, SunAt(grid, span.set.point.time));
    pass.risesInWindow = span.risesInWindow;
    pass.rise = span.rise.point;
    pass.highest = highest.point;
    pass.setsInWindow = span.setsInWindow;
    pass.set = span.set.point;
    pass.sunlitAtHighest = Sunlit(highest, highestSun);
    pass.sunElevation =
        HorizonOf(highestSun, ObserverAt(search.site, highest.point.time)).elevation;
    return SunlitFraction(search, lit, pass.sunlitFraction);
}

} // namespace

namespace {

// A pass between samples k - 1 and k + 1 when sample k is a maximum of the sampled elevation
// below the horizon: the search for the highest point tells whether it rises at all.
// Returns false on a refusal; `found` says whether there is such a pass.
bool PassBetweenSamples(Search& search, const std::vector<Sample>& samples, std::size_t k,
                        PassSpan& span, bool& found) {
    found = false;
    const Sample& before = samples[k == 0 ? 0 : k - 1];
    const Sample& after = samples[std::min(k + 1, samples.size() - 1)];
    if (SecondsBetween(before.point.time, after.point.time) <= 0)
        return true;
    Sample highest;
    if (!HighestBetween(search, before, after, highest))
        return false;
    if (highest.point.elevation < 0)
        return true;
    found = true;
    span = {};
    span.first = span.last = k; // no sample of the pass is above the horizon
    return HorizonCrossing(search, before, highest, span.rise) &&
           HorizonCrossing(search, after, highest, span.set);
}

bool IsLowPeak(const std::vector<Sample>& samples, std::size_t k) {
    const double elevation = samples[k].point.elevation;
    return elevation < 0 && (k == 0 || samples[k - 1].point.elevation < elevation) &&
           (k + 1 == samples.size() || samples[k + 1].point.elevation <= elevation);
}

} // namespace

SetPasses PassesOfSet(const ModelRecord& model, const EarthFixedSite& site, const TimeGrid& grid) {
    Search search{model, site, grid, ModelError::None, {}};
    std::vector<Sample> samples(grid.times.size());
    std::size_t count = 0;
    while (count < samples.size() &&
           SampleAt(search, grid.times[count], grid.observer[count], samples[count]))
        ++count;
    samples.resize(count);
    SetPasses result;
    const auto finish = [&](const PassSpan& span) {
        SatellitePass pass;
        if (!CompletePass(search, samples, grid, span, pass))
            return false;
        result.passes.push_back(pass);
        return true;
    };
    bool open = false, going = true;
    PassSpan span;
    for (std::size_t k = 0; k < count && going; ++k) {
        const bool up = samples[k].point.elevation >= 0;
        if (!open && up) {
            open = true;
            span = {};
            span.first = k;
            span.risesInWindow = k > 0;
            span.rise = samples[k];
            if (k == 0)
                span.first = 1;
            else
                going = HorizonCrossing(search, samples[k - 1], samples[k], span.rise);
        } else if (open && !up) {
            open = false;
            span.last = k;
            going = HorizonCrossing(search, samples[k], samples[k - 1], span.set) && finish(span);
        } else if (!open && IsLowPeak(samples, k)) {
            bool found = false;
            going = PassBetweenSamples(search, samples, k, span, found) && (!found || finish(span));
        }
    }
    if (open && going) {
        span.setsInWindow = false;
        span.last = count - 1;
        span.set = samples[count - 1];
        going = finish(span);
    }
    result.error = search.error;
    result.errorTime = search.errorTime;
    return result;
}
