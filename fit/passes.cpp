#include "fit/passes.h"

#include "observations/instant.h"

#include <algorithm>

namespace {

const std::size_t USUAL_POINTS = 4;

// The key of `m`'s object and station, written into the grouping's buffer: looking up a pass
// allocates nothing.
const std::string& KeyOf(PassGrouping& grouping, const Measurement& m) {
    std::string& key = grouping.key;
    key.assign(m.object);
    key += '\x1f';
    key += m.designator;
    key += '\x1f';
    key += m.station;
    return key;
}

// The same observation reported twice: everything but the line it came from is equal.
bool SameObservation(const Measurement& a, const Measurement& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.kind == b.kind &&
           a.angle1 == b.angle1 && a.angle2 == b.angle2 && a.epochCode == b.epochCode &&
           a.refracted == b.refracted;
}

// Time order (stable, by the minutes taken with each), repeats dropped: a repeated line would
// count one observation twice. Lines mostly come in time order and then stay as they are.
void FinishPass(OpenPass& slot) {
    std::vector<Measurement>& list = slot.pass.measurements;
    const std::vector<double>& minutes = slot.minutes;
    if (!std::is_sorted(minutes.begin(), minutes.end())) {
        std::vector<std::size_t> order(list.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return minutes[a] < minutes[b]; });
        std::vector<Measurement> sorted;
        sorted.reserve(list.size());
        for (const std::size_t i : order)
            sorted.push_back(std::move(list[i]));
        list = std::move(sorted);
    }
    list.erase(std::unique(list.begin(), list.end(), SameObservation), list.end());
}

void Close(PassGrouping& grouping, OpenPass& slot) {
    if (slot.closed)
        return;
    slot.closed = true;
    const auto found = grouping.openByKey.find(slot.key);
    if (found == grouping.openByKey.end())
        return;
    std::vector<int64_t>& sequences = found->second;
    sequences.erase(std::find(sequences.begin(), sequences.end(), slot.pass.sequence));
    if (sequences.empty())
        grouping.openByKey.erase(found);
}

OpenPass& SlotOf(PassGrouping& grouping, int64_t sequence) {
    return grouping.open[static_cast<std::size_t>(sequence - grouping.open.front().pass.sequence)];
}

bool WithinGap(const PassGrouping& grouping, const OpenPass& slot, double minutes) {
    return minutes >= slot.firstMinutes - grouping.gapMinutes &&
           minutes <= slot.lastMinutes + grouping.gapMinutes;
}

// Moves the measurements of `later` into `slot`, whose span now comes within the gap of it;
// `later` closes and leaves empty.
void Merge(PassGrouping& grouping, OpenPass& slot, OpenPass& later) {
    for (std::size_t i = 0; i < later.pass.measurements.size(); ++i) {
        slot.pass.measurements.push_back(std::move(later.pass.measurements[i]));
        slot.minutes.push_back(later.minutes[i]);
    }
    slot.firstMinutes = std::min(slot.firstMinutes, later.firstMinutes);
    slot.lastMinutes = std::max(slot.lastMinutes, later.lastMinutes);
    slot.lastLine = std::max(slot.lastLine, later.lastLine);
    Close(grouping, later);
    later.merged = true;
    later.pass.measurements.clear();
    later.minutes.clear();
}

// Whether an open pass can take no more: quiet while the input's time has left its span, or
// quiet for long.
bool IsFinished(const PassGrouping& grouping, const OpenPass& slot) {
    const int64_t quiet = grouping.measurementsRead - slot.lastLine;
    const bool timeMovedOn = grouping.latestMinutes > slot.lastMinutes + grouping.gapMinutes ||
                             grouping.latestMinutes < slot.firstMinutes - grouping.gapMinutes;
    return quiet > grouping.staleLines || (quiet > grouping.quietLines && timeMovedOn);
}

// Moves the closed passes at the front, and a finished front pass, to `ready`.
void ReleaseFront(PassGrouping& grouping, std::vector<Pass>& ready) {
    while (!grouping.open.empty()) {
        OpenPass& front = grouping.open.front();
        if (!front.closed && IsFinished(grouping, front))
            Close(grouping, front);
        if (!front.closed)
            return;
        if (!front.merged) {
            FinishPass(front);
            ready.push_back(std::move(front.pass));
        }
        grouping.open.pop_front();
    }
}

} // namespace

void AddMeasurement(PassGrouping& grouping, Measurement m, const SitePosition& site,
                    std::vector<Pass>& ready) {
    ++grouping.measurementsRead;
    const double minutes = MinutesOf(m);
    grouping.latestMinutes = minutes;
    const auto found = grouping.openByKey.find(KeyOf(grouping, m));
    if (found != grouping.openByKey.end()) {
        // The oldest open pass of the key within the gap takes it; any later one that is now
        // within the gap of that pass's span joins it.
        std::vector<int64_t>& sequences = found->second; // never emptied here: the taker stays
        OpenPass* taker = nullptr;
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            OpenPass& slot = SlotOf(grouping, sequences[i]);
            if (taker == nullptr) {
                if (!WithinGap(grouping, slot, minutes))
                    continue;
                taker = &slot;
                slot.pass.measurements.push_back(std::move(m));
                slot.minutes.push_back(minutes);
                slot.firstMinutes = std::min(slot.firstMinutes, minutes);
                slot.lastMinutes = std::max(slot.lastMinutes, minutes);
                slot.lastLine = grouping.measurementsRead;
            } else if (slot.firstMinutes <= taker->lastMinutes + grouping.gapMinutes &&
                       slot.lastMinutes >= taker->firstMinutes - grouping.gapMinutes) {
                Merge(grouping, *taker, slot); // takes it out of `sequences`
                --i;
            }
        }
        if (taker != nullptr) {
            ReleaseFront(grouping, ready);
            return;
        }
    }
    OpenPass slot;
    slot.pass.object = m.object;
    slot.pass.designator = m.designator;
    slot.pass.station = m.station;
    slot.pass.site = site;
    // Room for the few points of a usual pass at once, in place of growing twice.
    slot.pass.measurements.reserve(USUAL_POINTS);
    slot.minutes.reserve(USUAL_POINTS);
    slot.pass.measurements.push_back(std::move(m));
    slot.minutes.push_back(minutes);
    slot.pass.sequence = grouping.nextSequence++;
    slot.firstMinutes = minutes;
    slot.lastMinutes = minutes;
    slot.lastLine = grouping.measurementsRead;
    slot.key = grouping.key;
    grouping.openByKey[slot.key].push_back(slot.pass.sequence);
    grouping.open.push_back(std::move(slot));
    ReleaseFront(grouping, ready);
}

void CloseAllPasses(PassGrouping& grouping, std::vector<Pass>& ready) {
    for (OpenPass& slot : grouping.open)
        Close(grouping, slot);
    ReleaseFront(grouping, ready);
}
