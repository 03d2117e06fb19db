// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resampler.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <vector>

namespace {

// A frame holding half of full scale in every sample.
ffmpeg::FramePtr halfScale(AVSampleFormat format, int rate, const AVChannelLayout& layout) {
    ffmpeg::FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &layout);
    frame->nb_samples = 4096;
    // The buffer is sized from the format, layout and sample count, so these must be set first.
    // The null returned on failure has to be checked by the caller.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const int planes = av_sample_fmt_is_planar(format) ? layout.nb_channels : 1;
    // Planar audio has one plane per channel, packed audio a single interleaved one. For 4096
    // stereo samples that means two planes of 4096 values or one plane of 8192.
    const int perPlane = frame->nb_samples * (planes == 1 ? layout.nb_channels : 1);
    for (int p = 0; p < planes; ++p)
        for (int i = 0; i < perPlane; ++i) {
            // The packed form covers S16 and its planar variant in one test. 16384 of 32768 is
            // 0.5. Other formats are filled as float, so only the S16 and float families may be
            // passed in.
            if (av_get_packed_sample_fmt(format) == AV_SAMPLE_FMT_S16)
                reinterpret_cast<int16_t*>(frame->extended_data[p])[i] = 16384;
            else
                reinterpret_cast<float*>(frame->extended_data[p])[i] = 0.5f;
        }
    return frame;
}

// Converts the frame and returns the first output channel of a sample from its middle.
float middleSample(ffmpeg::Resampler& resampler, const AVFrame* frame) {
    const int room = resampler.outputSamples(frame->nb_samples);
    std::vector<float> out(size_t(room) * resampler.outputLayout().channels());
    // A single plane of floats is offered, so the resampler must have been built for packed float
    // output.
    uint8_t* planes[] = {reinterpret_cast<uint8_t*>(out.data())};
    const int made = resampler.convert(
        planes, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (made <= 0)
        return -1;
    // Samples are interleaved, so the index is multiplied by the channel count to land on the
    // first channel. The middle is used because a resampling filter distorts the start and end of
    // a signal. The -1 returned on failure misses the callers' limits.
    return out[size_t(made / 2) * resampler.outputLayout().channels()];
}

TEST(Resampler, RebuildsWhenTheFramesChangeFormatRateOrLayout) {
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout unspecified{};
    unspecified.order = AV_CHANNEL_ORDER_UNSPEC;
    unspecified.nb_channels = 2;
    ffmpeg::Resampler resampler(stereo, AV_SAMPLE_FMT_FLT, 48000);
    const ffmpeg::FramePtr first = halfScale(AV_SAMPLE_FMT_S16, 44100, stereo);
    // Nothing fits until prepareFor has run once.
    EXPECT_FALSE(resampler.fits(first.get()));
    ASSERT_EQ(resampler.prepareFor(first.get()), 0);
    EXPECT_TRUE(resampler.fits(first.get()));
    EXPECT_NEAR(middleSample(resampler, first.get()), 0.5f, 0.01f);

    struct Case {
        const char* change;
        ffmpeg::FramePtr frame;
    };
    Case cases[] = {
        {"format", halfScale(AV_SAMPLE_FMT_FLTP, 44100, stereo)},
        {"rate", halfScale(AV_SAMPLE_FMT_S16, 22050, stereo)},
        {"channels", halfScale(AV_SAMPLE_FMT_S16, 44100, mono)},
        // Plain WAV files name no channel order: the usual one is taken.
        {"unnamed order", halfScale(AV_SAMPLE_FMT_S16, 44100, unspecified)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(c.frame);
        // Going back to the first frame's setup makes each row a change from the same starting
        // point.
        ASSERT_EQ(resampler.prepareFor(first.get()), 0);
        EXPECT_FALSE(resampler.fits(c.frame.get()));
        ASSERT_EQ(resampler.prepareFor(c.frame.get()), 0);
        EXPECT_TRUE(resampler.fits(c.frame.get()));
        // The rebuild replaces the earlier setup, so the first frame no longer fits.
        EXPECT_FALSE(resampler.fits(first.get()));
        // The limit is loose because mixing may lower the level: mono spread to two channels at
        // 0.707 each gives about 0.35 from 0.5.
        EXPECT_GT(middleSample(resampler, c.frame.get()), 0.3f);
    }
}

TEST(Resampler, AFailedRebuildLeavesNoResampler) {
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    ffmpeg::Resampler resampler(stereo, AV_SAMPLE_FMT_S16, 44100);
    const ffmpeg::FramePtr good = halfScale(AV_SAMPLE_FMT_FLT, 44100, stereo);
    ASSERT_EQ(resampler.prepareFor(good.get()), 0);
    ffmpeg::FramePtr bad = halfScale(AV_SAMPLE_FMT_FLT, 44100, stereo);
    // The rate is cleared after the buffer is made, so the frame is otherwise valid and only the
    // rate can cause the failure.
    bad->sample_rate = 0;
    EXPECT_LT(resampler.prepareFor(bad.get()), 0);
    EXPECT_FALSE(resampler);
    // This frame fitted before the failed call, so the old setup must not linger after it.
    EXPECT_FALSE(resampler.fits(good.get()));
}

} // namespace
