// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resampler.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace ffmpeg {

namespace {

// The same sound whatever the encoder takes: swresample keeps a downmix from clipping only
// for integer outputs unless told, so 5.1 to stereo would be 7.7 dB hotter into float
// encoders (AAC, Vorbis) than into the others. Rate changes go through soxr at a very
// high precision (the default engine lets a 25 kHz tone alias back at -70 dBFS from 96 to
// 44.1 kHz), and every reduction to 16 bits is dithered (triangular), so quiet sound keeps
// its level instead of turning into a DC offset.
void setQuality(SwrContext* context, bool soxr) {
    av_opt_set_double(context, "rematrix_maxval", 1.0, 0);
    av_opt_set(context, "dither_method", "triangular", 0);
    if (soxr) {
        av_opt_set(context, "resampler", "soxr", 0);
        av_opt_set_double(context, "precision", 28, 0);
    }
}

} // namespace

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
    // soxr only where the rate changes: named at one rate it still takes 32-bit sound
    // through floats, which turns a 24-bit FLAC's samples by one here and there.
    const bool rateChanges = frame->sample_rate != outRate;
    const auto build = [&](bool soxr, ResamplerPtr& built) {
        // FFmpeg 5.1 takes the layouts by non-const pointer without changing them.
        ChannelLayout from = ChannelLayout::specified(frame->ch_layout);
        ChannelLayout to = outLayout;
        SwrContext* made = nullptr;
        int result = swr_alloc_set_opts2(&made, to.get(), outFormat, outRate, from.get(),
                                         static_cast<AVSampleFormat>(frame->format),
                                         frame->sample_rate, 0, nullptr);
        built.reset(made);
        if (result < 0)
            return result;
        setQuality(built.get(), soxr);
        return swr_init(built.get());
    };
    ResamplerPtr built;
    int result = build(rateChanges, built);
    // A libswresample built without soxr still converts, with its own engine; a context
    // whose first start failed is not started again (libswresample frees its insides twice).
    if (result < 0 && rateChanges)
        result = build(false, built);
    if (result < 0)
        return result;
    context = std::move(built);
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
