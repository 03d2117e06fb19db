// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"
#include "ChapterList.h"
#include "CueSheet.h"
#include "EngineErrors.h"
#include "LoudnessPass.h"
#include "OutputName.h"
#include "OutputRules.h"
#include "RunLedger.h"
#include "SilenceTrim.h"
#include "SoundCopy.h"
#include "SoundPath.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

// A cue sheet's track names the chapter it begins with its own title and performer, and the
// album with the sheet's.
void takeTrackTags(ChapterList& chapters, const TaskTags& tags) {
    Chapter& chapter = chapters.chapters.back();
    if (const std::string title = taskTag(tags, "title"); !title.empty())
        chapter.title = title;
    if (const std::string artist = taskTag(tags, "artist"); !artist.empty())
        chapter.performer = artist;
    if (const std::string album = taskTag(tags, "album"); !album.empty())
        chapters.album = album;
    if (const std::string albumArtist = taskTag(tags, "album_artist"); !albumArtist.empty())
        chapters.albumArtist = albumArtist;
}

// The length of what the merge takes from task `task`'s input, in seconds: its marked
// range, or what its header gives after the start for a range to the end (0 when unknown).
double rangeLength(AVConvert& engine, int task) {
    const double start = std::max(engine.clipStart[task], 0.0);
    const double duration = engine.clipDuration[task];
    if (std::isfinite(duration))
        return std::max(duration, 0.0);
    const std::atomic<bool> neverStopped{false};
    TaskPipeline probe(TargetFormat{}, neverStopped);
    int probeCode = 0;
    if (probe.input.open(engine.inputNames[task], probeCode, InputNeeds::headersOnly()) < 0 ||
        probe.input.info.durationMicroseconds <= 0)
        return 0;
    return probe.input.rangeSeconds(start, duration);
}

// The whole length of the merged output, in seconds: the sum of the ranges. Each task's
// range length goes into the engine for the run's estimate.
double mergeLength(AVConvert& engine, int count) {
    double total = 0;
    for (int task = 0; task < count; ++task) {
        if (engine.stopRequested.load())
            break;
        if (engine.inputNames[task].empty())
            continue;
        const double length = rangeLength(engine, task);
        if (length > 0)
            engine.taskSecondsTotal[task] = length;
        total += length;
    }
    return total > 0 ? total : engine.mergeTotalSeconds;
}

// Gives the finished merged file `written` the name of task `task`: its first free name,
// or its partial name when a stop cut the merge short. 0 or the error (the file is gone).
int placeMergedFile(AVConvert& engine, int task, const std::string& written, bool cutShort) {
    PlaceRequest request;
    request.from = written;
    request.startName =
        cutShort ? partialNameOf(engine.outputNames[task]) : engine.outputNames[task];
    const Placement placed = placeUnderFreeName(request);
    if (placed.error < 0) {
        ::unlink(written.c_str());
        return placed.error;
    }
    engine.outputNames[task] = placed.name;
    return 0;
}

// On request, a cue sheet beside the merged file, its tracks at the merge's chapters; one
// that cannot be written leaves the merged file as it is and says so.
void writeCueSheetFor(AVConvert& engine, int task, OutputKind kind, const ChapterList& chapters) {
    if (!engine.cueSheet || chapters.empty())
        return;
    const int result =
        writeCueSheetBeside(engine.outputNames[task], kind, chapters, engine.cueSheetName);
    if (result < 0)
        engine.taskNotes[task] |= kNoteCueSheetNotWritten;
}

// The one pipeline of a merge: one output and one encoder for the whole merged file, so
// the inputs follow each other without gaps.
class Merge {
  public:
    Merge(AVConvert& engine, int count, std::vector<TaskLoudnessPlan> loudness,
          std::optional<ReplayGainValues> tags)
        : engine(engine), count(count), ledger(engine, count),
          pipeline(targetFormatOf(engine), engine.stopRequested, &engine.pauseGate),
          // A copy's FLAC frames are numbered on across the inputs.
          path(soundPathFor(pipeline.target, InputNeeds::conversion(engine.videoOutputEnabled, 0),
                            true)),
          total(mergeLength(engine, count)), loudness(std::move(loudness)), tags(std::move(tags)) {}

    void run() {
        if (pipeline.target.copy && !copiedInputsMatch())
            return;
        int task = 0;
        for (; task < count; ++task) {
            if (engine.stopRequested.load())
                break;
            const std::uint8_t status = mergeTask(task);
            pipeline.endInput();
            const int error = pipeline.firstError;
            pipeline.firstError = 0;
            if (status == kTaskCompleted || status == kTaskStopped)
                merged.push_back(task);
            if (writeError != 0) {
                // The merged file cannot be finished: nothing of the merge remains.
                ledger.end(task, kTaskFailed, error);
                failMerge(writeError);
                for (int later = task + 1; later < count; ++later)
                    ledger.end(later, kTaskFailed, writeError);
                return;
            }
            const bool last = task == count - 1 || engine.stopRequested.load();
            const bool cutShort =
                engine.stopRequested.load() &&
                (status == kTaskStopped || status == kTaskPending || inputsFrom(task + 1));
            if (last && !finish(cutShort)) {
                const bool wrote = status == kTaskCompleted || status == kTaskStopped;
                ledger.end(task, kTaskFailed, wrote ? writeError : error);
                failMerge(writeError);
                return;
            }
            ledger.end(task, status, error);
        }
        // A stop before the next task: the merged file is finalised as it stands.
        if (outputCreated && !finish(inputsFrom(task)))
            failMerge(writeError);
    }

  private:
    // True when a task from `first` on has an input to merge.
    bool inputsFrom(int first) const {
        for (int task = first; task < count; ++task)
            if (!engine.inputNames[task].empty())
                return true;
        return false;
    }

    // A merge of the original sound is one stream of packets, so every input must have the
    // first one's codec, rate and channel count; the first that differs fails the merge
    // before any file exists. False then.
    bool copiedInputsMatch() {
        std::vector<int> tasks;
        for (int task = 0; task < count; ++task)
            if (!engine.inputNames[task].empty())
                tasks.push_back(task);
        if (tasks.empty())
            return true;
        TaskInput first;
        int result = first.openForTask(engine.inputNames[tasks[0]], path->inputNeeds());
        if (result < 0) {
            for (int task : tasks)
                ledger.end(task, kTaskFailed, result);
            return false;
        }
        for (std::size_t i = 1; i < tasks.size(); ++i) {
            TaskInput other;
            const int opened = other.openForTask(engine.inputNames[tasks[i]], path->inputNeeds());
            if (opened < 0 || !copyCompatible(first, other)) {
                for (int task : tasks)
                    ledger.end(task, kTaskFailed,
                               task == tasks[i] ? kErrorCopyMismatch : kErrorCopyMerge);
                return false;
            }
        }
        return true;
    }

    // Appends task `task` to the merged output, creating the output when no earlier task
    // did; returns the task's status.
    std::uint8_t mergeTask(int task) {
        ledger.begin(task);
        // One input at a time: its decoder may use every core.
        int result = pipeline.input.openForTask(engine.inputNames[task], path->inputNeeds());
        // A copy's name takes the extension of its codec's container.
        const std::string name = result >= 0 ? path->outputName(pipeline, engine.outputNames[task])
                                             : engine.outputNames[task];
        if (result >= 0 && !av_guess_format(nullptr, name.c_str(), nullptr))
            result = AVERROR_MUXER_NOT_FOUND;
        if (result >= 0 && !outputCreated) {
            result = path->prepareOutput(pipeline, name);
            // Before the header: the tags go into it.
            if (result >= 0 && tags)
                pipeline.output.addReplayGain(*tags);
            if (result >= 0 && engine.makeFolders)
                result = makeFoldersFor(name);
            // Under a hidden name until it is finished: its real name is settled then.
            if (result >= 0)
                result = pipeline.output.createProvisionalFile(name);
            if (result < 0) {
                pipeline.endOutput();
            } else {
                outputCreated = true;
                creator = task;
                engine.mergedTask = task;
                engine.outputNames[task] = name;
                chapters.timeBase = path->positionBase(pipeline);
            }
        }
        if (result < 0) {
            pipeline.fail(result);
            return kTaskFailed;
        }
        result = startLoudness(task);
        if (result < 0) {
            pipeline.fail(result);
            writeError = result;
            return kTaskFailed;
        }
        // The task's marked range, exact to the sample where it is encoded: the encoder
        // runs on across inputs, so the merge stays gapless.
        const double start = engine.clipStart[task];
        const double duration = engine.clipDuration[task];
        path->startRange(pipeline, start, duration);
        engine.clipStart[task] = 0; // the start is consumed by the seek
        // Each input's chapter begins where its sound does in the merged file.
        const std::int64_t startsAt = path->position(pipeline);
        // The merged output's progress: the pipeline's clock runs over all inputs.
        const double clockAtStart = pipeline.output.audioClock;
        const auto updateProgress = [&] {
            ledger.progress(task, percentOf(pipeline, total));
            ledger.seconds(task, pipeline.output.audioClock - clockAtStart, 0);
        };
        updateProgress();
        result = path->moveSound(pipeline, 1, updateProgress);
        const bool wrote = path->wroteSound(pipeline);
        if (wrote) {
            const int stream = pipeline.input.info.audioStreamIndex;
            if (chapters.empty())
                takeAlbumOf(chapters, pipeline.input.context.get(), stream);
            chapters.chapters.push_back(
                chapterOf(pipeline.input.context.get(), stream, engine.inputNames[task], startsAt));
            takeTrackTags(chapters, engine.taskTags[task]);
            soundMerged = true;
        }
        if (result < 0) {
            pipeline.fail(result);
            // An input that cannot be read on fails alone; one the merged file cannot
            // take ends the merge.
            if (!pipeline.input.systemReadFailed())
                writeError = result;
            return kTaskFailed;
        }
        const bool stopped = path->stoppedShort(pipeline);
        engine.taskDamage[task] = path->damage(pipeline).verdict(
            path->soundSeconds(pipeline),
            headerLength(pipeline.input.context.get(), start, duration), !stopped);
        if (!wrote) {
            if (stopped)
                return kTaskPending;
            // An input that gives no sound adds nothing to the merged file; it fails as
            // it would when converted alone.
            const bool rangeSet = start > 0 || std::isfinite(duration);
            pipeline.fail(rangeSet ? kErrorNothingInRange : kErrorNoAudioDecoded);
            return kTaskFailed;
        }
        return stopped ? kTaskStopped : kTaskCompleted;
    }

    // Normalised, each input gets its own gain (and limiter): sources of different
    // loudness play evenly in the merged file. What the previous input's limiter still
    // delays is its last sound, queued before this input's. 0 or the error of queueing it.
    int startLoudness(int task) {
        // A copy's sound stays as it is.
        if (!engine.loudness.normalise || pipeline.target.copy)
            return 0;
        std::uint8_t** delayed = nullptr;
        const int count = pipeline.samples.loudness.flush(delayed);
        if (count > 0) {
            if (av_audio_fifo_write(pipeline.output.fifo.get(), reinterpret_cast<void**>(delayed),
                                    count) < count)
                return AVERROR(ENOMEM);
            const int result = pipeline.output.encodeWholeFrames();
            if (result < 0)
                return result;
        }
        const TaskLoudnessPlan& plan = loudness[task];
        const AVCodecContext* encoder = pipeline.output.encoderContext.get();
        // Nothing reads the merged sound's loudness: the stage only changes it.
        pipeline.samples.loudness.start(encoder->ch_layout, encoder->sample_rate,
                                        encoder->sample_fmt, plan.gain, plan.ceiling,
                                        Metering::None);
        return 0;
    }

    // Finalises the merged file and gives it its name: the partial name when a stop
    // `cutShort` the merge. False when that fails (writeError says why).
    bool finish(bool cutShort) {
        if (!outputCreated)
            return true;
        outputCreated = false;
        chapters.end = path->position(pipeline);
        int result = pipeline.output.setChapters(chapters);
        if (result >= 0)
            result = path->finishOutput(pipeline);
        if (engine.mergedTask >= 0 && pipeline.output.picturesLeftOut > 0)
            engine.taskNotes[engine.mergedTask] = kNotePictureLeftOut;
        if (result < 0) {
            writeError = result;
            pipeline.output.discard();
            pipeline.endOutput();
            return false;
        }
        // A merge that took no sound from any input leaves no file, stopped or not.
        if (!soundMerged) {
            pipeline.output.discard();
            pipeline.endOutput();
            engine.mergedTask = -1;
            return true;
        }
        const std::string written = pipeline.output.file.takeProvisional();
        const OutputKind kind = pipeline.output.kind;
        pipeline.endOutput();
        const int placed = placeMergedFile(engine, creator, written, cutShort);
        if (placed < 0) {
            writeError = placed;
            return false;
        }
        writeCueSheetFor(engine, creator, kind, chapters);
        engine.progressPercent = 100;
        return true;
    }

    // The merged file is gone: every task that went into it fails with the reason.
    void failMerge(int error) {
        if (outputCreated) {
            pipeline.output.discard();
            pipeline.endOutput();
            outputCreated = false;
        }
        engine.mergedTask = -1;
        for (int task : merged)
            ledger.failAfterEnd(task, error);
        if (creator >= 0)
            ledger.failAfterEnd(creator, error);
    }

    AVConvert& engine;
    const int count;
    RunLedger ledger;
    TaskPipeline pipeline;
    const std::unique_ptr<SoundPath> path; // encoded or copied, for every input alike
    const double total;
    bool outputCreated = false;
    int creator = -1;
    std::vector<int> merged;  // tasks whose audio went into the merged file
    bool soundMerged = false; // sound of any input went into it
    ChapterList chapters;     // where each input's sound begins in it
    int writeError = 0;
    const std::vector<TaskLoudnessPlan> loudness; // one per task
    const std::optional<ReplayGainValues> tags;   // of the merged file
};

} // namespace

void mergeWorker(AVConvert* engine) {
    const int count = std::min<int>(std::max(engine->taskCount, 0), engine->taskStatus.size());
    engine->mergedTask = -1;
    engine->cueSheetName.clear();
    std::vector<TaskLoudnessPlan> loudness(count);
    std::optional<ReplayGainValues> tags;
    if (engine->trimSilence) {
        std::vector<bool> inputs(count);
        for (int task = 0; task < count; ++task)
            inputs[task] = !engine->inputNames[task].empty();
        trimRunSilence(*engine, count, inputs);
    }
    if (engine->loudness.measureFirst() && count > 0) {
        // Every input measured first; the merged file is one track, whose loudness is
        // that of all its inputs' sound together.
        LoudnessOptions options = engine->loudness;
        options.album = AlbumRule::AllTasks;
        std::vector<bool> measured(count);
        for (int task = 0; task < count; ++task)
            measured[task] = !engine->inputNames[task].empty();
        loudness = measureRun(*engine, count, measured, options,
                              InputNeeds::conversion(engine->videoOutputEnabled, 0));
        if (engine->loudness.replayGain)
            tags = mergedReplayGain(engine->loudness, loudness);
    }
    Merge merge(*engine, count, std::move(loudness), std::move(tags));
    if (count > 0)
        merge.run();
}
