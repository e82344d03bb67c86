#include "identify/identify_pass.h"

#include "elsets/fields.h"
#include "identify/screens.h"
#include "identify/sight_lines.h"
#include "identify/track_score.h"
#include "orbit/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The model at the middle observation sets aside a set whose offset or miss there lies beyond
// these multiples of its tolerances (one point of a root mean square may stray further) and
// these margins (the middle point alone against the mean offset).
const double MIDDLE_FACTOR = 3.0;
const double MIDDLE_SLACK_SECONDS = 30.0;
const double MIDDLE_SLACK_DEGREES = 0.5;

// A candidate and how well it fits.
struct Ranked {
    Candidate candidate;
    bool named = false; // the object the lines name
    double rank = 0;    // RankOf: lower is better
};

// Minus twice the logarithm of the likelihood of the score (up to a constant), each tolerance
// taken as two standard deviations of its error: the misses squared in those deviations, plus
// the logarithm of the deviations, so that of two sets that fit alike the one whose errors are
// smaller (the newer) ranks first, and an old set is not preferred for its wide tolerances.
double RankOf(const TrackScore& score, double crossTolerance, double alongTolerance) {
    const double cross = 2.0 * score.crossDegrees / crossTolerance;
    const double along = 2.0 * score.alongSeconds / alongTolerance;
    const double spread = 2.0 * score.spreadSeconds / alongTolerance;
    return cross * cross + along * along + spread * spread +
           2.0 * std::log(crossTolerance * alongTolerance);
}

// Matches first, the named object first among them, then by rank.
bool Before(const Ranked& a, const Ranked& b) {
    if (a.candidate.match != b.candidate.match)
        return a.candidate.match;
    if (a.candidate.match && a.named != b.named)
        return a.named;
    return a.rank < b.rank;
}

// The catalogue number the lines carry, or -1 when they carry none (UK and RDE lines).
int32_t NamedNumber(const std::string& object) {
    int32_t number = -1;
    const char* end = object.data() + object.size();
    const auto [at, problem] = std::from_chars(object.data(), end, number);
    return problem == std::errc() && at == end && number >= 0 ? number : -1;
}

double JulianDateOf(const JulianInstant& instant) {
    return instant.julianDayNumber + instant.dayFraction;
}

// The first, middle and last of `lines` (fewer when the pass has fewer).
std::vector<SightLine> ScreenLines(const std::vector<SightLine>& lines) {
    if (lines.size() <= 3)
        return lines;
    return {lines.front(), lines[lines.size() / 2], lines.back()};
}

// Whether the model at the middle line keeps `set`; `startSeconds` becomes the offset there.
bool MiddleKeeps(const ModelRecord& set, const SightLine& middle, double crossTolerance,
                 double alongTolerance, double& startSeconds) {
    LineCrossing crossing;
    if (CrossLine(set, middle, startSeconds, crossing) != ModelError::None)
        return false;
    startSeconds = crossing.offsetSeconds;
    return std::fabs(crossing.offsetSeconds) <=
               MIDDLE_FACTOR * alongTolerance + MIDDLE_SLACK_SECONDS &&
           crossing.missDegrees <= MIDDLE_FACTOR * crossTolerance + MIDDLE_SLACK_DEGREES;
}

// Keeps the best `count` of the candidates offered, in order.
void Offer(std::vector<Ranked>& best, Ranked ranked, std::size_t count) {
    const auto place = std::upper_bound(best.begin(), best.end(), ranked, Before);
    if (static_cast<std::size_t>(place - best.begin()) >= count)
        return;
    best.insert(place, std::move(ranked));
    if (best.size() > count)
        best.pop_back();
}

// What became of the object the lines name, for the message.
struct NamedOutcome {
    int32_t number = -1;
    bool inCatalog = false;
    bool hasSet = false; // a set within the age limit
    ModelError error = ModelError::None;
    bool scored = false;
    Candidate candidate;
};

std::string Figures(const Candidate& c) {
    char text[96];
    std::snprintf(text, sizeof text, "cross %.2f deg, along %.1f s", c.crossDegrees,
                  c.alongSeconds);
    return text;
}

// What the message says of the object the lines name, when the pass is not it.
std::string NamedMessage(const NamedOutcome& named, const IdentifyOptions& options) {
    const std::string number = CatalogNumberField(named.number);
    if (!named.inCatalog)
        return "the lines name " + number + ", which is not in the catalogue";
    if (!named.hasSet) {
        char days[32];
        std::snprintf(days, sizeof days, "%g", options.maxAgeDays);
        return "the lines name " + number + ", of which the catalogue has no set from the " + days +
               " days before the pass";
    }
    if (!named.scored)
        return "the lines name " + number + ", whose set cannot be propagated to the pass (" +
               ModelErrorText(named.error) + ")";
    return "the lines name " + number + ", which does not match (" + Figures(named.candidate) + ")";
}

void Conclude(const std::vector<Ranked>& best, int matches, const NamedOutcome& named,
              const IdentifyOptions& options, Identification& result) {
    for (const Ranked& ranked : best)
        result.candidates.push_back(ranked.candidate);
    const bool identified = !best.empty() && best.front().candidate.match;
    if (identified)
        result.identified = best.front().candidate.number;
    std::string message;
    if (!identified)
        message = "no catalogue object matches";
    else if (named.number >= 0 && result.identified != named.number)
        message = NamedMessage(named, options) + ": identified as " +
                  CatalogNumberField(result.identified);
    if (identified && matches > 1)
        message +=
            std::string(message.empty() ? "" : "; ") + std::to_string(matches) + " objects match";
    if (!identified && named.number >= 0 && !(named.scored && named.candidate.match))
        message += "; " + NamedMessage(named, options);
    result.message = message;
}

} // namespace

double CrossToleranceAt(const Tolerances& tolerances, double ageDays) {
    return tolerances.crossDegrees + tolerances.crossDegreesPerDay * std::max(ageDays, 0.0);
}

double AlongToleranceAt(const Tolerances& tolerances, double ageDays) {
    return tolerances.alongSeconds + tolerances.alongSecondsPerDay * std::max(ageDays, 0.0);
}

Identification IdentifyPass(const Pass& pass, const Catalog& catalog,
                            const IdentifyOptions& options) {
    Identification result;
    std::vector<SightLine> lines;
    try {
        lines = SightLinesOf(pass);
    } catch (const RuntimeError& error) {
        result.message = "the observations cannot be reduced: run-time error " +
                         std::to_string(error.number) + " (" + ErrorText(error.number) + ")";
        return result;
    }
    if (lines.empty()) {
        result.message = "no observations";
        return result;
    }
    const std::vector<SightLine> screenLines = ScreenLines(lines);
    const SightLine& middle = lines[lines.size() / 2];
    const double firstJd = JulianDateOf(lines.front().instant);
    const double middleJd = JulianDateOf(middle.instant);
    NamedOutcome named;
    named.number = NamedNumber(pass.object);
    std::vector<Ranked> best;
    const std::size_t count = static_cast<std::size_t>(std::max(options.top, 1));
    int matches = 0;
    for (const CatalogObject& object : catalog.objects) {
        const bool isNamed = object.number == named.number;
        named.inCatalog = named.inCatalog || isNamed;
        const ModelRecord* set = NewestSetBefore(catalog, object, firstJd);
        const double ageDays = set ? middleJd - EpochOf(*set) : 0.0;
        if (!set || ageDays > options.maxAgeDays)
            continue;
        named.hasSet = named.hasSet || isNamed;
        const double crossTolerance = CrossToleranceAt(options.tolerances, ageDays);
        const double alongTolerance = AlongToleranceAt(options.tolerances, ageDays);
        double start = 0;
        if (options.screen && !isNamed &&
            !(MayCross(*set, screenLines, {crossTolerance, alongTolerance}, start) &&
              MiddleKeeps(*set, middle, crossTolerance, alongTolerance, start)))
            continue;
        const TrackScore score = ScoreTrack(*set, lines, start);
        if (score.error != ModelError::None) {
            if (isNamed)
                named.error = score.error;
            continue;
        }
        Ranked ranked;
        ranked.named = isNamed;
        ranked.candidate = {object.number,      object.name, score.crossDegrees,
                            score.alongSeconds, ageDays,     false};
        ranked.candidate.match = score.crossDegrees <= crossTolerance &&
                                 std::fabs(score.alongSeconds) <= alongTolerance &&
                                 score.spreadSeconds <= alongTolerance;
        ranked.rank = RankOf(score, crossTolerance, alongTolerance);
        matches += ranked.candidate.match ? 1 : 0;
        if (isNamed) {
            named.scored = true;
            named.candidate = ranked.candidate;
        }
        Offer(best, std::move(ranked), count);
    }
    Conclude(best, matches, named, options, result);
    return result;
}
