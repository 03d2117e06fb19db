// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine object: the media probe, and the parameter block and progress/control
// channel of a conversion run. The caller fills the run parameters and task arrays
// before it starts a worker; during the run the worker threads write only the atomics
// and the per-task results, the caller writes only stopRequested. Everything a task
// works with lives in its own pipeline in the worker thread (TaskPipeline.h).
// Plain C++ and FFmpeg; it knows nothing of Qt.

#include "CoverRules.h"
#include "Loudness.h"
#include "MediaInfo.h"
#include "MediaProbe.h"
#include "PauseGate.h"
#include "SilenceFinder.h"
#include "SourceDamage.h"
#include "TaskTags.h"
#include "WorkerThread.h"

// Codec ids are FFmpeg's: the target parameters and the media information use them.
extern "C" {
#include <libavcodec/codec_id.h>
}

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

// Task status values. A task a stop ended before it wrote any sound stays pending (not
// converted): it leaves no file. One the stop ended after that keeps its finalised
// partial output under its partial name (partialNameOf) and is stopped.
inline constexpr std::uint8_t kTaskPending = 255;
inline constexpr std::uint8_t kTaskCompleted = 1;
inline constexpr std::uint8_t kTaskFailed = 2;
inline constexpr std::uint8_t kTaskStopped = 3;
// A task whose output name existed when the run started, in a run that skips those.
inline constexpr std::uint8_t kTaskSkipped = 4;

// A clip end or duration of this value means "to the true end of the input".
inline constexpr double kClipToEnd = std::numeric_limits<double>::infinity();

enum class WorkerKind { Convert, Merge };

class AVConvert {
  public:
    AVConvert();
    virtual ~AVConvert();
    AVConvert(const AVConvert&) = delete;
    AVConvert& operator=(const AVConvert&) = delete;

    // Reads probePath and fills mediaInfo (probeMedia); one of the kProbe codes. Waits for
    // a running worker first: a probe never overlaps a run.
    int probe();

    // Sizes the task arrays for `count` tasks: empty names, status pending, clip 0..0.
    // Waits for a running worker first, which still uses the arrays.
    void setTaskCount(int count);

    // Starts the chosen worker on the engine's own thread, after waiting for a
    // previous one. The caller has filled the task arrays and target parameters.
    void startWorker(WorkerKind kind);
    // Blocks until the worker thread (if any) and all its pipelines have ended.
    void waitForWorker();
    // As waitForWorker, for at most `timeout`; true when the worker has ended. Returns as
    // soon as it ends, so a caller that shows progress meanwhile is not held up by its tick.
    bool waitForWorkerFor(std::chrono::milliseconds timeout);
    // True from startWorker until the worker procedure has returned.
    bool workerRunning() const { return workerActive.load(); }
    // Pause holds every running task where it is, its output open; Resume lets them go on.
    // A stop also ends a paused run; a new run starts unpaused.
    void pause() { pauseGate.pause(); }
    void resume() { pauseGate.resume(); }
    bool paused() const { return pauseGate.paused(); }

    // Probe result: written by probe() on the caller's thread.
    std::string probePath;
    MediaInfo mediaInfo;

    // Task arrays, written by the caller before a run.
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames; // the worker rewrites them with the final names
    std::vector<double> clipStart;        // the worker consumes it (0 after the seek)
    std::vector<double> clipEnd;
    std::vector<double> clipDuration;
    // The tags of a task's own range (a cue sheet's track), over the source's in its output.
    std::vector<TaskTags> taskTags;
    // The order in which the pipelines of a conversion with several jobs take the tasks (a
    // permutation of the tasks; empty: task order). Longest first, no core idles at the
    // end of a run while one long task goes on alone; outputs are still named in task order.
    std::vector<int> taskOrder;
    int mergeTotalSeconds = 0;
    int taskCount = 0;
    int totalTasks = 0; // checked tasks, for display

    // Target parameters, written by the caller before a run; the pipelines copy them.
    int videoCodecId = 0;
    int audioCodecId = 0;
    std::int64_t videoBitRate = 0;
    int targetHeight = 0;
    int targetWidth = 0;
    double targetFrameRate = 0;
    std::int64_t audioBitRate = 0;
    int sampleRate = 0;    // 0: each input's own (a merge: the first input's)
    int channels = 0;      // 0: each input's own layout
    int audioQuality = -1; // VBR level, Vorbis quality, FLAC compression level; -1: none
    int sampleBits = 0;    // FLAC's depth (16, 24); 0: the source's
    // The original sound copied, not encoded; each output name gets the extension of
    // the container its codec fits.
    bool copySound = false;
    // An output whose source carries no picture gets the cover of the source's folder
    // (cover.jpg, folder.png, front.jpg) where one is there; covers may be scaled down.
    CoverRules covers{};
    int thumbnailMode = -1;
    bool videoOutputEnabled = false;
    // ReplayGain tags and normalisation: of each output of a Convert run; of a merge, each
    // input normalised on its own and the merged file tagged as one track.
    LoudnessOptions loudness;
    // How many tasks a Convert run converts at once (1: one after another). Merge
    // always runs one pipeline.
    int jobs = 1;
    // A long task's sound is encoded in chunks on the cores the run leaves free.
    bool splitLongFiles = false;
    int cores = 0; // cores the run may use; 0: all the machine has
    // A task whose starting output name exists when the run starts is skipped, not
    // converted under a suffixed name; so is one whose starting name another run wrote
    // while this one converted it (its new file is removed). A source is never its own
    // existing output.
    bool skipExisting = false;
    // Folders an output name names that do not exist are made (subfolders the output rules
    // add); otherwise a missing folder fails the task.
    bool makeFolders = false;
    // A merge also writes a cue sheet beside the merged file (its name, with ".cue"), one
    // track per input where its chapter begins; never over an existing file.
    bool cueSheet = false;
    // Each task's range is narrowed to its sound before the run writes anything: silence
    // (at or below the threshold, in dBFS) at its start and end is left out.
    bool trimSilence = false;
    double trimThresholdDb = kSilenceThresholdDb;

    // Called on a worker thread just before task `task`'s finished output takes its name;
    // empty by default. Tests do there what a second run at the same time would.
    std::function<void(int task)> beforePlacing;

    // Run control, shared with the worker threads. Per task: the status (written when
    // the task ends), the first error of a failed task (0 otherwise, written before the
    // status), and its progress 0..100 (-1 while it sets up).
    std::vector<std::atomic<std::uint8_t>> taskStatus;
    std::vector<std::atomic<int>> taskError;
    std::vector<std::atomic<int>> taskProgress;
    // Per task: the kNote flags (EngineErrors.h) of what its output could not keep (0: none),
    // written before its status (a merged file's before the run ends).
    std::vector<std::atomic<int>> taskNotes;
    // Per task: seconds of its range written so far (-1 until a pipeline takes it up), and
    // the length of its range (from the probe when the run is filled, from the open input
    // once it starts; 0 when unknown). What the run's estimate and the rows' progress read.
    std::vector<std::atomic<double>> taskSecondsDone;
    std::vector<std::atomic<double>> taskSecondsTotal;
    // The task a pipeline took up last, -1 before the first.
    std::atomic<int> lastStartedTask{-1};
    // Per task of a Convert run: the loudness of the sound it encoded (after any
    // normalisation), written before its status.
    std::vector<Loudness> taskLoudness;
    // Per task that wrote sound: whether its source proved damaged, and how much of its
    // range decoded (what did is kept, as ffmpeg keeps it), written before its status.
    std::vector<SourceDamage> taskDamage;
    // The number of leading tasks that have all ended; moves only forward and equals
    // taskCount when the run is over. A task's status is visible before it moves past.
    std::atomic<int> currentTask{-1};
    // Progress of task currentTask (of the whole merged output in a merge).
    std::atomic<int> progressPercent{-1};
    // While a run measures its tasks' loudness before it writes any output (for
    // normalisation or ReplayGain tags): how much of that pass is done, 0..100; -1 when no
    // such pass runs.
    std::atomic<int> measuringPercent{-1};
    // Tasks of the run that completed so far.
    std::atomic<int> completedTasks{0};
    // A merge: the task whose output name names the merged file, -1 while there is none
    // and after a merge that left none.
    std::atomic<int> mergedTask{-1};
    // A merge with cueSheet: the cue sheet it wrote, empty when none. Written by the worker,
    // read once the run has ended.
    std::string cueSheetName;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> previewHidden{false};
    // The pipelines of a run hold here while it is paused.
    PauseGate pauseGate;

  private:
    WorkerThread worker;
    std::atomic<bool> workerActive{false};
    std::mutex workerEndMutex;
    std::condition_variable workerEnded;
};

// The two thread procedures; each takes the engine object and returns when done.
void convertWorker(AVConvert* engine);
void mergeWorker(AVConvert* engine);
