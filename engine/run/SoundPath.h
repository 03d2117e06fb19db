// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two ways a task's sound goes from its input into its output, chosen when the task
// opens: decoded, resampled and encoded into the target format, or its packets copied as
// they are into a container that fits their codec. What lies around the path (opening,
// naming, folders, the provisional file, the range, pause, stop, progress and finishing)
// is the task's own, written once for both.

#include "LoudnessPlan.h"
#include "SourceDamage.h"
#include "TaskPipeline.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SoundPath {
  public:
    virtual ~SoundPath() = default;

    // The decoders the input needs on this path.
    virtual InputNeeds inputNeeds() const = 0;
    // The name the output of the open input starts from: `startName`, with the extension
    // of the container a copy's codec goes into.
    virtual std::string outputName(const TaskPipeline& pipeline,
                                   const std::string& startName) const = 0;
    // Sets up the output side for `name` and copies the input's tags; no file yet.
    virtual int prepareOutput(TaskPipeline& pipeline, const std::string& name) = 0;
    // Before the header: the plan's ReplayGain tags go into it, and an encode's loudness
    // stage starts with the plan's gain and limiter (metering as `meterAsked` says).
    virtual void startLoudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan,
                               bool meterAsked) = 0;
    // Starts the range of the open input, `duration` seconds from `start` (kClipToEnd: to
    // the end).
    virtual void startRange(TaskPipeline& pipeline, double start, double duration) = 0;
    // Moves the range's sound into the output until the range ends or a stop is requested,
    // holding while the run is paused; `progress` is told after every audio packet, and
    // `encoders` may share a long encode. 0 or the error that ends the task.
    virtual int moveSound(TaskPipeline& pipeline, int encoders,
                          const std::function<void()>& progress) = 0;
    // True when a stop cut the range short.
    virtual bool stoppedShort(const TaskPipeline& pipeline) const = 0;
    // True when the range put any sound into the output.
    virtual bool wroteSound(const TaskPipeline& pipeline) const = 0;
    // The seconds of the input's sound that went into the output, and what its reading
    // showed of damage.
    virtual double soundSeconds(const TaskPipeline& pipeline) const = 0;
    virtual DamageWatch damage(const TaskPipeline& pipeline) const = 0;
    // Where the next sound goes in the output, in positionBase() from the output's start
    // (a merge places its chapters by it); the base holds once the header is written.
    virtual std::int64_t position(const TaskPipeline& pipeline) const = 0;
    virtual AVRational positionBase(const TaskPipeline& pipeline) const = 0;
    // Writes what is still pending and the trailer and closes the file.
    virtual int finishOutput(TaskPipeline& pipeline) = 0;
    // What the finished output measures, as far as the task knows it (a copy's is left
    // unmeasured).
    virtual Loudness loudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan,
                              bool stopped) = 0;
};

// The path of a task of `target`: a copy where it copies the sound, else an encode whose
// input opens its decoders as `decoding` says. A copy numbers FLAC frames anew for a range,
// and always where `restampFlac` (a merge's inputs follow each other).
std::unique_ptr<SoundPath> soundPathFor(const TargetFormat& target, const InputNeeds& decoding,
                                        bool restampFlac = false);
