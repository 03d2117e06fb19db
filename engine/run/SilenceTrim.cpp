// SPDX-License-Identifier: GPL-3.0-or-later
#include "SilenceTrim.h"

#include "SoundLevelReader.h"
#include "TaskThreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>

// Worker threads draw task numbers from one shared counter, so no two of them handle the same
// task, and each measures where the task's sound begins and ends. The result goes back into the
// engine's clip arrays at the index that was drawn, which keeps the threads' writes apart without
// a lock. The stop flag is looked at before each draw and again inside the measurement.
void trimRunSilence(AVConvert& engine, int count, const std::vector<bool>& wanted) {
    std::atomic<int> next{0};
    const int threads = std::clamp(engine.jobs, 1, std::max(count, 1));
    runOnThreads(threads, [&] {
        try {
            for (int task; !engine.stopRequested && (task = next.fetch_add(1)) < count;) {
                if (task >= static_cast<int>(wanted.size()) || !wanted[task] ||
                    engine.inputNames[task].empty())
                    continue;
                LevelRange range;
                range.from = std::max(engine.clipStart[task], 0.0);
                // An end that is not finite leaves range.to unset, which stands for the rest of
                // the input.
                if (std::isfinite(engine.clipEnd[task]))
                    range.to = engine.clipEnd[task];
                // Tasks side by side keep the cores busy: one decoder thread each.
                range.threads = threads > 1 ? 1 : 0;
                const std::optional<LevelRange> sound = trimmedRange(
                    engine.inputNames[task], range, engine.trimThresholdDb, kSilenceMarginSeconds,
                    [&] { return engine.stopRequested.load(); });
                if (!sound)
                    continue;
                engine.clipStart[task] = sound->from;
                if (sound->to)
                    engine.clipEnd[task] = *sound->to;
                // A task from 2 s to 10 s with sound from 3.5 s to 9 s gets a duration of 5.5 s.
                engine.clipDuration[task] = std::isfinite(engine.clipEnd[task])
                                                ? engine.clipEnd[task] - sound->from
                                                : kClipToEnd;
                if (std::isfinite(engine.clipDuration[task]))
                    engine.taskSecondsTotal[task] = engine.clipDuration[task];
            }
        } catch (...) {
            // Nothing may escape a thread; the task keeps its range.
        }
    });
}
