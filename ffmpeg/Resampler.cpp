// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resampler.h"

namespace ffmpeg {

// Keeps a resampler together with a record of the frames it was built for. fits compares a frame
// with that record, rebuildFor replaces both and reset clears both. setOutput resets because a
// built resampler would still give the old output.
void Resampler::setOutput(const AVChannelLayout& layout, AVSampleFormat format, int rate) {
    reset();
    outLayout = ChannelLayout(layout);
    outFormat = format;
    outRate = rate;
}

bool Resampler::fits(const AVFrame* frame) const {
    return context && frame->format == inFormat && frame->sample_rate == inRate &&
           inLayout == frame->ch_layout;
}

int Resampler::rebuildFor(const AVFrame* frame) {
    reset();
    // FFmpeg 5.1 takes the layouts by non-const pointer without changing them.
    ChannelLayout from = ChannelLayout::specified(frame->ch_layout);
    ChannelLayout to = outLayout;
    SwrContext* made = nullptr;
    int result = swr_alloc_set_opts2(&made, to.get(), outFormat, outRate, from.get(),
                                     static_cast<AVSampleFormat>(frame->format),
                                     frame->sample_rate, 0, nullptr);
    ResamplerPtr built(made);
    if (result < 0)
        return result;
    if ((result = swr_init(built.get())) < 0)
        return result;
    context = std::move(built);
    // Records the frame's own layout, not `from`: for stereo frames of unspecified order `from` is
    // the standard stereo layout, which never compares equal to theirs, so fits would force a
    // rebuild on each one.
    inLayout = ChannelLayout(frame->ch_layout);
    inFormat = frame->format;
    inRate = frame->sample_rate;
    return 0;
}

void Resampler::reset() {
    context.reset();
    inLayout = ChannelLayout();
    inFormat = -1;
    inRate = 0;
}

} // namespace ffmpeg
