// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"
#include "EngineErrors.h"
#include "FileLoudness.h"
#include "LoudnessPass.h"
#include "NameBook.h"
#include "OutputName.h"
#include "OutputRules.h"
#include "RunLedger.h"
#include "SilenceTrim.h"
#include "SoundCopy.h"
#include "SoundPath.h"
#include "SplitPlan.h"
#include "TaskThreads.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// How a task ended: its status and, for a task with sound written, the finished file
// under its provisional name, still to be given its real one.
struct TaskEnd {
    std::uint8_t status = kTaskFailed;
    std::string written;
};

// The name a copy of `input`'s sound starts from: `startName` with the extension of the
// container its codec goes into (unchanged when the input cannot be opened; its task
// then fails).
std::string copyStartName(const std::string& input, const std::string& startName) {
    TaskInput opened;
    int probeCode = 0;
    if (opened.open(input, probeCode, InputNeeds::conversion(false, 1)) < 0 ||
        opened.info.audioStreamIndex < 0)
        return startName;
    const int index = opened.info.audioStreamIndex;
    return startName + copyExtensionFor(opened.context->streams[index]->codecpar->codec_id);
}

// True when `name` is an output a run that skips existing ones takes as there: a file
// (or a link) of that name exists and is not the task's source itself.
// The name a task's finished output would take first: its starting name, or, where that is
// the source itself (an output next to a source of its own format), the first suffixed one.
std::string firstOutputName(const std::string& startName, const FileIdentity& source) {
    if (source.known && identityOf(startName) == source)
        return suffixedName(startName, 0);
    return startName;
}

// A re-run next to such a source finds what the last run wrote under the suffixed name.
bool outputExists(const std::string& name, const FileIdentity& source) {
    struct stat info {};
    return lstat(firstOutputName(name, source).c_str(), &info) == 0;
}

// Converts task `task` into its own file, its sound going along `path`: encoded, or
// copied as it is into a file whose extension fits its codec.
TaskEnd convertTask(AVConvert& engine, RunLedger& ledger, int task, TaskPipeline& pipeline,
                    SoundPath& path, const TaskLoudnessPlan& loudness, int tasksAtOnce) {
    ledger.begin(task);
    std::string& startName = engine.outputNames[task];
    int result = pipeline.input.openForTask(engine.inputNames[task], path.inputNeeds());
    if (result >= 0) {
        startName = path.outputName(pipeline, startName);
        result = path.prepareOutput(pipeline, startName);
    }
    if (result >= 0) {
        applyTaskTags(engine.taskTags[task], &pipeline.output.context->metadata,
                      pipeline.output.kind);
        // Before the header: ReplayGain tags go into it.
        path.startLoudness(pipeline, loudness, engine.loudness.meter);
        if (engine.makeFolders)
            result = makeFoldersFor(startName);
        if (result >= 0)
            result = pipeline.output.createProvisionalFile(startName);
    }
    if (result < 0) {
        pipeline.fail(result);
        return {};
    }

    const double start = engine.clipStart[task];
    const double duration = engine.clipDuration[task];
    path.startRange(pipeline, start, duration);
    engine.clipStart[task] = 0; // the start is consumed by the seek

    // A whole-file task is measured against what is left of the input after the start.
    const double total = pipeline.input.rangeSeconds(start, duration);
    const auto updateProgress = [&] {
        ledger.progress(task, percentOf(pipeline, total));
        ledger.seconds(task, pipeline.output.audioClock, total);
    };
    updateProgress();
    const int cores = engine.cores > 0 ? engine.cores : usableCores();
    // A copy has no encoder to share out.
    const int instances =
        pipeline.target.copy
            ? 1
            : encodersFed(pipeline.target.codecId,
                          pipeline.output.encoderContext->compression_level,
                          splitInstances(engine.splitLongFiles, pipeline.target.codecId, total,
                                         tasksAtOnce, cores));
    result = path.moveSound(pipeline, instances, updateProgress);
    // Stopped only when the stop cut the range short.
    const bool stopped = path.stoppedShort(pipeline);
    if (result >= 0 && !path.wroteSound(pipeline)) {
        // Without sound there is no output: a stop before any leaves the task not
        // converted; otherwise the range (or the whole stream) holds none.
        pipeline.output.discard();
        if (stopped)
            return {kTaskPending, {}};
        const bool rangeSet = start > 0 || std::isfinite(duration);
        result = rangeSet ? kErrorNothingInRange : kErrorNoAudioDecoded;
    }
    if (result >= 0)
        result = path.finishOutput(pipeline);
    if (result < 0) {
        pipeline.fail(result);
        pipeline.output.discard();
        return {};
    }
    ledger.progress(task, 100);
    engine.taskNotes[task] = pipeline.output.picturesLeftOut > 0 ? kNotePictureLeftOut : 0;
    engine.taskLoudness[task] = path.loudness(pipeline, loudness, stopped);
    engine.taskDamage[task] = path.damage(pipeline).verdict(
        path.soundSeconds(pipeline), headerLength(pipeline.input.context.get(), start, duration),
        !stopped);
    return {stopped ? kTaskStopped : kTaskCompleted, pipeline.output.file.takeProvisional()};
}

// A lossy encoder adds its own error to the peaks the limiter held, most where the sound
// is limited hardest; an output whose true peak went over the ceiling all the same is
// encoded again, with the limiter lower by the overshoot, a few times at most.
constexpr int kCeilingRetries = 2;
constexpr double kCeilingMarginDb = 0.3;

// The loudness of the finished lossy output of a limited task, read back from the file (the
// encoder's low-pass takes some off too); not measured for other tasks.
Loudness limitedOutputLoudness(const AVConvert& engine, const TaskEnd& end,
                               const TaskLoudnessPlan& plan) {
    if (!plan.ceiling || end.status != kTaskCompleted || end.written.empty() ||
        !encoderAddsError(engine.audioCodecId))
        return {};
    return measureFileLoudness(end.written);
}

// Lowers the plan's limiter by what `written` went over the run's true-peak ceiling; false
// when it did not.
bool lowerCeilingIfOver(const AVConvert& engine, const Loudness& written, TaskLoudnessPlan& plan) {
    const double overDb = written.truePeakDb() - engine.loudness.ceilingDbtp;
    if (!written.measured || !(overDb > 0))
        return false;
    *plan.ceiling *= std::pow(10, -(overDb + kCeilingMarginDb) / 20);
    return true;
}

// Gives a finished output its real name, trying the candidates from `firstCounter`, then
// records the task's end; returns the counter the next task of its starting name tries
// first. In a run that skips existing outputs, a starting name another run wrote since
// this one began gives the task up as skipped: its file goes, the other stays.
int settleTask(AVConvert& engine, RunLedger& ledger, int task, const TaskEnd& end,
               const FileIdentity& source, int firstCounter) {
    if (engine.beforePlacing)
        engine.beforePlacing(task);
    PlaceRequest request{end.written, engine.outputNames[task], firstCounter, engine.skipExisting,
                         source};
    const Placement placed = placeUnderFreeName(request);
    if (placed.error < 0 || placed.gaveUp) {
        ::unlink(end.written.c_str());
        ledger.end(task, placed.gaveUp ? kTaskSkipped : kTaskFailed, placed.error);
        return firstCounter;
    }
    engine.outputNames[task] = placed.name;
    ledger.end(task, end.status, 0);
    return placed.counter + 1;
}

// Keeps a stopped task's finalised partial output under its partial name, never the
// finished name, so a later run does not take it for a finished output.
void keepPartial(AVConvert& engine, RunLedger& ledger, int task, const TaskEnd& end) {
    PlaceRequest request;
    request.from = end.written;
    request.startName = partialNameOf(engine.outputNames[task]);
    const Placement placed = placeUnderFreeName(request);
    if (placed.error < 0) {
        ::unlink(end.written.c_str());
        ledger.end(task, kTaskFailed, placed.error);
        return;
    }
    engine.outputNames[task] = placed.name;
    ledger.end(task, kTaskStopped, 0);
}

} // namespace

void convertWorker(AVConvert* engine) {
    const int count = std::min<int>(std::max(engine->taskCount, 0), engine->taskStatus.size());
    RunLedger ledger(*engine, count);
    NameBook names(
        std::vector<std::string>(engine->outputNames.begin(), engine->outputNames.begin() + count));
    const TargetFormat target = targetFormatOf(*engine);
    const int jobs = std::clamp(engine->jobs, 1, std::max(count, 1));
    // Tasks side by side already keep the cores busy: their decoders get one thread each.
    const InputNeeds needs = InputNeeds::conversion(engine->videoOutputEnabled, jobs > 1 ? 1 : 0);
    // Which outputs exist is read once, before any task writes: the same tasks are
    // skipped however many run at once. A copy's name is tested with the extension its
    // codec gives it.
    // One byte per task, not vector<bool>'s bits: the tests run on several threads.
    std::vector<std::uint8_t> skipped(count, false);
    std::vector<bool> converted(count, false);
    std::vector<FileIdentity> sources(count);
    if (engine->skipExisting) {
        std::atomic<int> next{0};
        runOnThreads(std::clamp(engine->jobs, 1, std::max(count, 1)), [&] {
            for (int task; (task = next.fetch_add(1)) < count;) {
                if (engine->inputNames[task].empty())
                    continue;
                sources[task] = identityOf(engine->inputNames[task]);
                const std::string name =
                    target.copy ? copyStartName(engine->inputNames[task], engine->outputNames[task])
                                : engine->outputNames[task];
                skipped[task] = outputExists(name, sources[task]);
                if (skipped[task])
                    engine->outputNames[task] = firstOutputName(name, sources[task]);
            }
        });
    }
    for (int task = 0; task < count; ++task)
        converted[task] = !engine->inputNames[task].empty() && !skipped[task];
    if (engine->trimSilence)
        trimRunSilence(*engine, count, converted);
    // ReplayGain tags and normalisation need the loudness before the first header is
    // written (an album's before any), of the tasks that will be converted only.
    const std::vector<TaskLoudnessPlan> loudness =
        engine->loudness.measureFirst()
            ? measureRun(*engine, count, converted, engine->loudness, needs)
            : std::vector<TaskLoudnessPlan>(count);
    std::atomic<int> nextTask{0};
    // One pipeline takes the tasks one after another in task order: their order changes
    // nothing of how long the run takes.
    const bool ordered = jobs > 1 && static_cast<int>(engine->taskOrder.size()) == count;

    // Each pipeline takes the next task in the run's order until none is left or a stop is
    // requested; a stop leaves the tasks not yet taken pending.
    const auto runPipelines = [&] {
        try {
            for (;;) {
                if (engine->stopRequested.load())
                    return;
                const int taken = nextTask.fetch_add(1);
                if (taken >= count)
                    return;
                const int task = ordered ? engine->taskOrder[taken] : taken;
                if (skipped[task]) {
                    ledger.end(task, kTaskSkipped, 0);
                    names.pass(task);
                    continue;
                }
                TaskEnd end;
                int error = 0;
                TaskLoudnessPlan plan = loudness[task];
                for (int attempt = 0;; ++attempt) {
                    {
                        // Released before the status shows, so the output is complete by then.
                        TaskPipeline pipeline(target, engine->stopRequested, &engine->pauseGate);
                        const auto path = soundPathFor(target, needs);
                        end = convertTask(*engine, ledger, task, pipeline, *path, plan, jobs);
                        error = pipeline.firstError;
                    }
                    const Loudness written = limitedOutputLoudness(*engine, end, plan);
                    if (written.measured)
                        engine->taskLoudness[task] = written;
                    if (attempt == kCeilingRetries || engine->stopRequested.load() ||
                        !lowerCeilingIfOver(*engine, written, plan))
                        break;
                    ::unlink(end.written.c_str());
                }
                if (end.written.empty()) {
                    ledger.end(task, end.status, error);
                    names.pass(task);
                } else if (end.status == kTaskStopped) {
                    keepPartial(*engine, ledger, task, end);
                    names.pass(task);
                } else {
                    const FileIdentity source = sources[task];
                    names.keep(task, engine->outputNames[task],
                               [engine, &ledger, task, end, source](int firstCounter) {
                                   return settleTask(*engine, ledger, task, end, source,
                                                     firstCounter);
                               });
                }
            }
        } catch (...) {
            // Nothing may escape a thread; the task stays pending.
        }
    };
    runOnThreads(jobs, runPipelines);
    names.passRest();
}
