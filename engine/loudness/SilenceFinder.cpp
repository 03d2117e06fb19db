// SPDX-License-Identifier: GPL-3.0-or-later
#include "SilenceFinder.h"

#include <algorithm>
#include <optional>

namespace {

bool silent(float db, double thresholdDb) {
    return db <= thresholdDb;
}

// The first and one past the last block above the threshold; none when there is none.
std::optional<std::pair<std::size_t, std::size_t>> soundBlocks(const SoundLevels& levels,
                                                               double thresholdDb) {
    const auto loud = [&](float db) { return !silent(db, thresholdDb); };
    const auto first = std::find_if(levels.db.begin(), levels.db.end(), loud);
    if (first == levels.db.end())
        return std::nullopt;
    const auto last = std::find_if(levels.db.rbegin(), levels.db.rend(), loud);
    return std::pair{static_cast<std::size_t>(first - levels.db.begin()),
                     static_cast<std::size_t>(levels.db.rend() - last)};
}

// The margin kept of a silence on each side: never more than half of it, so the parts on
// either side of it never overlap.
double marginOf(const TimeStretch& silence, double marginSeconds) {
    return std::clamp(silence.seconds() / 2, 0.0, std::max(marginSeconds, 0.0));
}

} // namespace

std::optional<TimeStretch> soundOf(const SoundLevels& levels, double thresholdDb) {
    const auto sound = soundBlocks(levels, thresholdDb);
    if (!sound)
        return std::nullopt;
    return TimeStretch{levels.timeOf(sound->first), levels.timeOf(sound->second)};
}

TimeStretch soundWithin(const SoundLevels& levels, double thresholdDb, double marginSeconds) {
    const TimeStretch whole{levels.start, levels.end()};
    const auto sound = soundBlocks(levels, thresholdDb);
    if (!sound)
        return whole;
    const double margin = std::max(marginSeconds, 0.0);
    return {std::max(whole.start, levels.timeOf(sound->first) - margin),
            std::min(whole.end, levels.timeOf(sound->second) + margin)};
}

SilenceSplit findSilences(const SoundLevels& levels, const SilenceRule& rule) {
    SilenceSplit split;
    // Rounding of the block times must not lose a silence of exactly the minimum.
    const double shortest = rule.minimumSeconds - levels.blockSeconds / 2;
    std::vector<TimeStretch> inner;
    const auto sound = soundBlocks(levels, rule.thresholdDb);
    for (std::size_t b = 0; b < levels.db.size();) {
        if (!silent(levels.db[b], rule.thresholdDb)) {
            ++b;
            continue;
        }
        std::size_t e = b;
        while (e < levels.db.size() && silent(levels.db[e], rule.thresholdDb))
            ++e;
        const TimeStretch silence{levels.timeOf(b), levels.timeOf(e)};
        if (silence.seconds() >= shortest) {
            split.silences.push_back(silence);
            if (sound && b > sound->first && e < sound->second)
                inner.push_back(silence);
        }
        b = e;
    }
    if (!sound)
        return split;
    split.parts = partsBetween(soundWithin(levels, rule.thresholdDb, rule.marginSeconds),
                               std::move(inner), rule.marginSeconds);
    return split;
}

std::vector<TimeStretch> partsBetween(const TimeStretch& whole, std::vector<TimeStretch> cuts,
                                      double marginSeconds) {
    std::vector<TimeStretch> parts;
    if (!(whole.end > whole.start))
        return parts;
    std::sort(cuts.begin(), cuts.end(),
              [](const TimeStretch& a, const TimeStretch& b) { return a.start < b.start; });
    double from = whole.start;
    for (TimeStretch cut : cuts) {
        cut.start = std::clamp(cut.start, whole.start, whole.end);
        cut.end = std::clamp(std::max(cut.end, cut.start), whole.start, whole.end);
        const double margin = marginOf(cut, marginSeconds);
        // A cut at an edge, or one that overlaps the one before, only moves the next start.
        if (cut.start > from)
            parts.push_back({from, std::min(cut.start + margin, whole.end)});
        from = cut.end >= whole.end ? whole.end : std::max(from, cut.end - margin);
    }
    if (whole.end > from)
        parts.push_back({from, whole.end});
    return parts;
}
