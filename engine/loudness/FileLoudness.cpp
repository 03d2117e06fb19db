// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileLoudness.h"

#include "AudioFileDecoder.h"
#include "LoudnessMeter.h"
#include "Resampler.h"

namespace {

// Feeds decoded frames to the meter, which measures at the first frame's layout and rate;
// frames that come in another layout or rate midway (a chained stream) are converted to it.
class FrameFeed {
  public:
    void add(const AVFrame* frame) {
        // Until the meter has started, each frame offers its own layout and rate; one that cannot
        // start it is dropped.
        if (!meter.started()) {
            layout = ffmpeg::ChannelLayout::specified(frame->ch_layout);
            rate = frame->sample_rate;
            if (!meter.start(*layout.get(), rate))
                return;
        }
        // The sample format is not compared, since the meter takes each frame's format as it
        // comes.
        if (frame->sample_rate == rate && frame->ch_layout.nb_channels == layout.channels()) {
            meter.add(frame->extended_data, static_cast<AVSampleFormat>(frame->format),
                      frame->nb_samples);
            return;
        }
        // Set up at the first frame that differs, so a file of one layout and rate never converts.
        if (!resampler)
            resampler.setOutput(*layout.get(), AV_SAMPLE_FMT_FLT, rate);
        if (resampler.prepareFor(frame) < 0)
            return;
        convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    }
    // The samples the resampler still delays.
    void finish() {
        // No input and a count of 0 drain the resampler; without this the end of converted sound
        // would be missing from the figures.
        if (resampler)
            convert(nullptr, 0);
    }
    Loudness result() const { return meter.result(); }

  private:
    void convert(const uint8_t** input, int count) {
        // Room is what the resampler may give at most; only the `made` samples it really wrote
        // reach the meter.
        const int room = resampler.outputSamples(count);
        if (room <= 0)
            return;
        converted.resize(std::size_t(room) * layout.channels());
        // The output is packed float, so a single plane pointer is enough.
        uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
        const int made = resampler.convert(&out, room, input, count);
        if (made > 0)
            meter.addInterleaved(converted.data(), made);
    }

    LoudnessMeter meter;
    ffmpeg::ChannelLayout layout;
    int rate = 0;
    ffmpeg::Resampler resampler;
    std::vector<float> converted;
};

} // namespace

Loudness measureFileLoudness(const std::string& path, std::stop_token stop) {
    ffmpeg::AudioFileDecoder file;
    if (file.open(path, 0, stop) < 0)
        return {};
    FrameFeed feed;
    // A decode that does not complete gives an unmeasured result, not the figures of the part
    // already heard.
    if (!file.decodeAll(stop, [&](const AVFrame* frame) { feed.add(frame); }))
        return {};
    feed.finish();
    return feed.result();
}
