// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessPass.h"

#include "ClipCursor.h"
#include "ReplayGainTags.h"
#include "RunLedger.h"
#include "SamplePath.h"
#include "TaskThreads.h"

#include <algorithm>
#include <cmath>

namespace {

// Limiting takes loudness off the peaks, so a limited task is measured again through its
// gain and limiter, and the gain raised by what is missing, a few times at most.
constexpr int kLimitedPasses = 3;
constexpr double kLimitedToleranceLu = 0.1;
constexpr double kMostGainDb = 30;

// Runs the task's sample path up to the loudness stage, which meters it after the plan's
// gain and limiter; nothing is encoded and no file is made.
LoudnessMeter measureTask(const AVConvert& engine, int task, const InputNeeds& needs,
                          const TaskLoudnessPlan& plan) {
    TaskPipeline pipeline(targetFormatOf(engine), engine.stopRequested);
    pipeline.samples.measureOnly = true;
    if (pipeline.input.openForTask(engine.inputNames[task], needs) < 0 ||
        pipeline.prepareOutput(engine.outputNames[task]) < 0)
        return {};
    TaskLoudnessPlan levels = plan;
    levels.replayGain.reset();
    steps::startLoudness(pipeline, levels);
    steps::startClip(pipeline, engine.clipStart[task], engine.clipDuration[task]);
    if (steps::readInput(pipeline, [] {}) < 0 || pipeline.stopped())
        return {};
    if (plan.ceiling) {
        // What the limiter still holds belongs to the sound.
        std::uint8_t** delayed = nullptr;
        pipeline.samples.loudness.flush(delayed);
    }
    return pipeline.samples.loudness.takeMeter();
}

void refineLimitedGain(const AVConvert& engine, int task, const InputNeeds& needs,
                       TaskLoudnessPlan& plan) {
    const double target = engine.loudness.targetLufs;
    double gainDb = 20 * std::log10(plan.gain);
    const double firstGainDb = gainDb;
    for (int pass = 0; pass < kLimitedPasses; ++pass) {
        const Loudness limited = measureTask(engine, task, needs, plan).result();
        if (!limited.measured || !std::isfinite(limited.integrated))
            return;
        if (plan.replayGain) {
            plan.replayGain->trackGain = kReplayGainReferenceLufs - limited.integrated;
            plan.replayGain->trackPeak = limited.truePeak;
        }
        const double missing = target - limited.integrated;
        if (std::fabs(missing) <= kLimitedToleranceLu)
            return;
        gainDb = std::min(gainDb + missing, firstGainDb + kMostGainDb);
        plan.gain = std::pow(10, gainDb / 20);
    }
}

// Calls `work(task)` for tasks 0..count-1, `engine.jobs` at once, until a stop is asked.
template <typename Work> void forEachTask(const AVConvert& engine, int count, Work work) {
    std::atomic<int> nextTask{0};
    runOnThreads(std::clamp(engine.jobs, 1, std::max(count, 1)), [&] {
        try {
            for (int task; !engine.stopRequested && (task = nextTask.fetch_add(1)) < count;)
                work(task);
        } catch (...) {
            // Nothing may escape a thread; the task's sound stays as it is.
        }
    });
}

} // namespace

std::vector<TaskLoudnessPlan> measureRun(AVConvert& engine, int count,
                                         const InputNeeds& needs) {
    std::vector<LoudnessMeter> meters(count);
    forEachTask(engine, count,
                [&](int task) { meters[task] = measureTask(engine, task, needs, {}); });
    std::vector<Loudness> measured(count);
    std::vector<const LoudnessMeter*> album;
    for (int task = 0; task < count; ++task) {
        measured[task] = meters[task].result();
        album.push_back(&meters[task]);
    }
    std::vector<TaskLoudnessPlan> plans =
        planLoudness(engine.loudness, measured, LoudnessMeter::integratedTogether(album));
    forEachTask(engine, count, [&](int task) {
        if (plans[task].ceiling)
            refineLimitedGain(engine, task, needs, plans[task]);
    });
    return plans;
}

namespace steps {

void startLoudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan, bool meter) {
    if (plan.replayGain)
        addReplayGainTags(*plan.replayGain, &pipeline.output.context->metadata);
    if (!meter && plan.gain == 1.0 && !plan.ceiling)
        return;
    const AVCodecContext* encoder = pipeline.output.encoderContext.get();
    pipeline.samples.loudness.start(encoder->ch_layout, encoder->sample_rate, encoder->sample_fmt,
                            plan.gain, plan.ceiling);
}

} // namespace steps
