// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessPass.h"

#include "ClipCursor.h"
#include "RunLedger.h"
#include "SamplePath.h"
#include "TaskThreads.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs the task's sample path up to the loudness stage, which meters it after the plan's
// gain and limiter; nothing is encoded and no file is made.
// How far a measuring pass has come: the sum of its tasks' percentages, each added to as
// it rises, so a look at the whole costs nothing however many tasks there are.
class PassProgress {
  public:
    PassProgress(AVConvert& engine, int tasks) : engine(engine), tasks(std::max(tasks, 1)) {
        engine.measuringPercent = 0;
    }
    ~PassProgress() { engine.measuringPercent = -1; }
    void add(int percent) {
        const long long sum = total.fetch_add(percent) + percent;
        engine.measuringPercent = static_cast<int>(std::min<long long>(sum / tasks, 100));
    }

  private:
    AVConvert& engine;
    const int tasks;
    std::atomic<long long> total{0};
};

// The measured share of a task's sound, 0..100, from the samples its clip has taken.
int measuredPercent(const TaskPipeline& pipeline, double seconds) {
    const AVCodecContext* encoder = pipeline.output.encoderContext.get();
    if (!encoder || !(seconds > 0))
        return 0;
    const double done = pipeline.samples.clip.samplesQueued / double(encoder->sample_rate);
    return static_cast<int>(std::clamp(done / seconds * 100, 0.0, 100.0));
}

LoudnessMeter measureTask(const AVConvert& engine, int task, const InputNeeds& needs,
                          const TaskLoudnessPlan& plan, Metering metering,
                          PassProgress* progress = nullptr) {
    // A copy's sound is measured as it decodes: through the sample path of 24-bit WAV, which
    // takes any rate and layout as they are.
    const bool copy = engine.copySound;
    const TargetFormat target = copy ? TargetFormat{AV_CODEC_ID_PCM_S24LE} : targetFormatOf(engine);
    TaskPipeline pipeline(target, engine.stopRequested, &engine.pauseGate);
    pipeline.samples.measureOnly = true;
    if (pipeline.input.openForTask(engine.inputNames[task], needs) < 0 ||
        pipeline.prepareOutput(copy ? "measured.wav" : engine.outputNames[task]) < 0)
        return {};
    TaskLoudnessPlan levels = plan;
    levels.replayGain.reset();
    steps::startLoudness(pipeline, levels, metering);
    pipeline.samples.loudness.meterOnly();
    const double start = engine.clipStart[task];
    steps::startClip(pipeline, start, engine.clipDuration[task]);
    const double seconds = pipeline.input.rangeSeconds(start, engine.clipDuration[task]);
    int reported = 0;
    const auto report = [&](int percent) {
        if (progress && percent > reported) {
            progress->add(percent - reported);
            reported = percent;
        }
    };
    const int read =
        steps::readInput(pipeline, [&] { report(measuredPercent(pipeline, seconds)); });
    // However the task ended, it counts as measured in the pass's progress.
    report(100);
    if (read < 0 || pipeline.stopped())
        return {};
    if (plan.ceiling) {
        // What the limiter still holds belongs to the sound.
        std::uint8_t** delayed = nullptr;
        pipeline.samples.loudness.flush(delayed);
    }
    return pipeline.samples.loudness.takeMeter();
}

void refineLimitedGain(const AVConvert& engine, const LoudnessOptions& options, int task,
                       const InputNeeds& needs, TaskLoudnessPlan& plan) {
    refineLimitedPlan(plan, options, [&](const TaskLoudnessPlan& tried) {
        return measureTask(engine, task, needs, tried, Metering::TruePeak).result();
    });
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
                                         const std::vector<bool>& measured,
                                         const LoudnessOptions& options, const InputNeeds& needs) {
    const auto wanted = [&](int task) {
        return task < static_cast<int>(measured.size()) && measured[task];
    };
    int tasks = 0;
    for (int task = 0; task < count; ++task)
        tasks += wanted(task) ? 1 : 0;
    PassProgress progress(engine, tasks);
    // A copy's sound stays as it is: only its tags can say how loud it is.
    LoudnessOptions chosen = options;
    if (engine.copySound)
        chosen.normalise = false;
    // Tags alone need no true peak: their peaks are the highest samples.
    const Metering firstMetering = chosen.normalise ? Metering::TruePeak : Metering::SamplePeak;
    std::vector<LoudnessMeter> meters(count);
    forEachTask(engine, count, [&](int task) {
        if (wanted(task))
            meters[task] = measureTask(engine, task, needs, {}, firstMetering, &progress);
    });
    std::vector<Loudness> levels(count);
    std::vector<const LoudnessMeter*> album;
    for (int task = 0; task < count; ++task) {
        levels[task] = meters[task].result();
        if (wanted(task))
            album.push_back(&meters[task]);
    }
    std::vector<TaskLoudnessPlan> plans =
        planLoudness(chosen, levels, LoudnessMeter::integratedTogether(album), engine.audioCodecId);
    forEachTask(engine, count, [&](int task) {
        if (plans[task].ceiling)
            refineLimitedGain(engine, chosen, task, needs, plans[task]);
    });
    updateAlbumPeak(plans);
    return plans;
}

namespace steps {

void startLoudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan, Metering metering) {
    if (plan.replayGain)
        pipeline.output.addReplayGain(*plan.replayGain);
    if (metering == Metering::None && plan.gain == 1.0 && !plan.ceiling)
        return;
    const AVCodecContext* encoder = pipeline.output.encoderContext.get();
    pipeline.samples.loudness.start(encoder->ch_layout, encoder->sample_rate, encoder->sample_fmt,
                                    plan.gain, plan.ceiling, metering);
}

Metering encodeMetering(const TaskLoudnessPlan& plan, bool meterAsked) {
    if (meterAsked)
        return Metering::TruePeak;
    const bool changed = plan.gain != 1.0 || plan.ceiling.has_value();
    return changed && !plan.output ? Metering::TruePeak : Metering::None;
}

} // namespace steps
