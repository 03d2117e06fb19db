// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundPath.h"

#include "ClipCursor.h"
#include "LoudnessPass.h"
#include "SamplePath.h"
#include "SoundCopy.h"
#include "SplitEncoder.h"

#include <cmath>

namespace {

// Decode, resample, encode: the sample path and the target format's encoder.
class EncodePath final : public SoundPath {
  public:
    explicit EncodePath(const InputNeeds& decoding) : decoding(decoding) {}

    InputNeeds inputNeeds() const override { return decoding; }
    std::string outputName(const TaskPipeline&, const std::string& startName) const override {
        return startName;
    }
    int prepareOutput(TaskPipeline& pipeline, const std::string& name) override {
        const int result = pipeline.prepareOutput(name);
        // soundSeconds() and positionBase() rest on this rate, so they mean something only after
        // this call succeeded; until then it is 1.
        if (result >= 0)
            outputRate = pipeline.output.encoderContext->sample_rate;
        return result;
    }
    void startLoudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan,
                       bool meterAsked) override {
        steps::startLoudness(pipeline, plan, steps::encodeMetering(plan, meterAsked));
    }
    void startRange(TaskPipeline& pipeline, double start, double duration) override {
        // The finished input's count is added before startClip() sets up the next range. After a
        // first input of 441000 samples and 220500 samples of the second, position() gives 661500.
        samplesBefore += pipeline.samples.clip.samplesQueued; // of the input before
        steps::startClip(pipeline, start, duration);
        rangeSeconds = pipeline.input.rangeSeconds(start, duration);
    }
    // With more than one encoder the range is cut into chunks that are encoded side by side, and
    // rangeSeconds from startRange() tells how long it is. With one encoder the input runs
    // straight through the pipeline.
    int moveSound(TaskPipeline& pipeline, int encoders,
                  const std::function<void()>& progress) override {
        // The chunk encoder gives its encoder up when done.
        return encoders > 1 ? steps::readInputInChunks(pipeline, encoders, rangeSeconds, progress)
                            : steps::readInput(pipeline, progress);
    }
    // A stop that arrives after the clip has reached its end cut nothing off and does not count.
    bool stoppedShort(const TaskPipeline& pipeline) const override {
        return pipeline.stopped() && !pipeline.samples.clip.reached;
    }
    bool wroteSound(const TaskPipeline& pipeline) const override {
        return pipeline.samples.clip.samplesQueued > 0;
    }
    // Counts samples at the encoder's rate for the current input only: 96000 queued at 48000 Hz
    // are 2 seconds.
    double soundSeconds(const TaskPipeline& pipeline) const override {
        return static_cast<double>(pipeline.samples.clip.samplesQueued) / outputRate;
    }
    DamageWatch damage(const TaskPipeline& pipeline) const override {
        return pipeline.samples.damage;
    }
    std::int64_t position(const TaskPipeline& pipeline) const override {
        return samplesBefore + pipeline.samples.clip.samplesQueued;
    }
    AVRational positionBase(const TaskPipeline&) const override { return {1, outputRate}; }
    int finishOutput(TaskPipeline& pipeline) override { return pipeline.finishOutput(); }
    // The encode's own measurement wins. The plan's figure describes the whole sound, so after a
    // stop it would not fit the shorter output, and the unmeasured result is returned instead.
    Loudness loudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan, bool stopped) override {
        // Where the encode did not meter, the measuring pass knows what the whole sound
        // measures.
        const Loudness metered = pipeline.samples.loudness.measured();
        return metered.measured || stopped || !plan.output ? metered : *plan.output;
    }

  private:
    const InputNeeds decoding;
    int outputRate = 1;             // of the encoder, kept: a chunked encode gives its encoder up
    std::int64_t samplesBefore = 0; // queued of the inputs before the current one
    double rangeSeconds = 0;        // of the current range, as its input states it
};

// Packets to the muxer as they are, their timestamps shifted to follow what was written.
class CopyPath final : public SoundPath {
  public:
    explicit CopyPath(const CoverRules& covers, bool restampFlac)
        : covers(covers), restampAlways(restampFlac) {}

    InputNeeds inputNeeds() const override { return InputNeeds::conversion(false, 1); }
    std::string outputName(const TaskPipeline& pipeline,
                           const std::string& startName) const override {
        // The input must be open by now, because the extension follows from the codec of its
        // chosen audio stream.
        const int index = pipeline.input.info.audioStreamIndex;
        return startName +
               copyExtensionFor(pipeline.input.context->streams[index]->codecpar->codec_id);
    }
    int prepareOutput(TaskPipeline& pipeline, const std::string& name) override {
        return prepareCopy(pipeline.output, pipeline.input, name, covers);
    }
    void startLoudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan, bool) override {
        // The sound is as it was measured: its ReplayGain tags hold for the copy.
        if (plan.replayGain)
            pipeline.output.addReplayGain(*plan.replayGain);
    }
    void startRange(TaskPipeline&, double start, double duration) override {
        rangeStart = start;
        rangeDuration = duration;
        // Only a copy that starts at 0 and has no finite duration may keep its FLAC frame numbers,
        // unless the constructor's flag asks for new ones throughout. A range from 30 s, or one
        // that ends after 60 s, is restamped.
        cursor.restampFlac = restampAlways || start > 0 || std::isfinite(duration);
        // The cursor is not reset between inputs, so that timestamps run on through a merge.
        // Remembering its packet count here lets wroteSound() judge the current range alone.
        packetsBefore = cursor.packets;
        stopped = false;
    }
    int moveSound(TaskPipeline& pipeline, int, const std::function<void()>& progress) override {
        return appendCopy(
            pipeline.output, pipeline.input, rangeStart, rangeDuration, cursor,
            [&] {
                // The hold comes before the stop is read, so a stop requested during a pause takes
                // effect before another packet is moved. The answer is also kept in the member,
                // from which stoppedShort() reports after the copy has returned.
                pipeline.holdWhilePaused();
                return stopped = pipeline.stopped();
            },
            progress);
    }
    bool stoppedShort(const TaskPipeline&) const override { return stopped; }
    bool wroteSound(const TaskPipeline&) const override { return cursor.packets > packetsBefore; }
    double soundSeconds(const TaskPipeline&) const override { return cursor.inputSeconds; }
    // The watch is built afresh on each call from the cursor's flag; a failed read is the one kind
    // of damage reported on this path.
    DamageWatch damage(const TaskPipeline&) const override {
        DamageWatch watch;
        if (cursor.inputReadFailed)
            watch.readFailed();
        return watch;
    }
    std::int64_t position(const TaskPipeline&) const override { return cursor.nextTimestamp; }
    // Writing the header can change a stream's time base, so it is looked up on each call instead
    // of being kept from prepareOutput().
    AVRational positionBase(const TaskPipeline& pipeline) const override {
        return pipeline.output.stream->time_base; // as the header left it
    }
    int finishOutput(TaskPipeline& pipeline) override { return pipeline.output.finish(); }
    Loudness loudness(TaskPipeline&, const TaskLoudnessPlan&, bool) override { return {}; }

  private:
    const CoverRules covers;
    const bool restampAlways;
    // Holds the state that outlives a range: the next timestamp, the packet count and the seconds
    // taken from the input.
    CopyCursor cursor;
    double rangeStart = 0;
    double rangeDuration = 0;
    std::int64_t packetsBefore = 0; // written before the current input's range
    bool stopped = false;
};

} // namespace

// Each path uses its own part of the arguments: a copy ignores `decoding`, an encode ignores
// `restampFlac`.
std::unique_ptr<SoundPath> soundPathFor(const TargetFormat& target, const InputNeeds& decoding,
                                        bool restampFlac) {
    if (target.copy)
        return std::make_unique<CopyPath>(target.covers, restampFlac);
    return std::make_unique<EncodePath>(decoding);
}
