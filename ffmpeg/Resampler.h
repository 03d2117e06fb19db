// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converts decoded sound to one output format. The frames of one stream may change their
// format, layout or rate midway (a new header in a broadcast or a chained Ogg file), so the
// resampler is rebuilt for the frames as they come.

#include "ChannelLayout.h"
#include "FFmpegPtr.h"

namespace ffmpeg {

class Resampler {
  public:
    Resampler() = default;
    Resampler(const AVChannelLayout& layout, AVSampleFormat format, int rate) {
        setOutput(layout, format, rate);
    }

    // The format every conversion gives; drops the resampler built so far.
    void setOutput(const AVChannelLayout& layout, AVSampleFormat format, int rate);

    // Whether the resampler is built for frames of this frame's format, layout and rate.
    bool fits(const AVFrame* frame) const;
    // A new resampler from `frame`'s format to the output. What the old one still delays is
    // lost: convert it out first where it matters. Returns 0 or a negative error, and leaves
    // no resampler after a failure.
    int rebuildFor(const AVFrame* frame);
    // Rebuilds only when `frame` does not fit.
    int prepareFor(const AVFrame* frame) { return fits(frame) ? 0 : rebuildFor(frame); }
    // Forgets the resampler (after a seek); the next frame builds a new one.
    void reset();

    explicit operator bool() const { return context != nullptr; }
    SwrContext* get() const { return context.get(); }
    // swr_convert: null input gives up the delayed samples.
    int convert(uint8_t** out, int outCount, const uint8_t** in, int inCount) {
        return swr_convert(context.get(), out, outCount, in, inCount);
    }
    // Room the output of `inCount` more samples needs, delayed ones included.
    int outputSamples(int inCount) const { return swr_get_out_samples(context.get(), inCount); }

    const ChannelLayout& outputLayout() const { return outLayout; }
    AVSampleFormat outputFormat() const { return outFormat; }
    // The sample format of the frames the resampler is built for (-1: none yet).
    int inputFormat() const { return inFormat; }
    int outputRate() const { return outRate; }

  private:
    ResamplerPtr context;
    ChannelLayout outLayout;
    AVSampleFormat outFormat = AV_SAMPLE_FMT_NONE;
    int outRate = 0;
    // What the frames looked like when the resampler was built, as the frames give it.
    ChannelLayout inLayout;
    int inFormat = -1;
    int inRate = 0;
};

} // namespace ffmpeg
