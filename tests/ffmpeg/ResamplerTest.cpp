// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resampler.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// A frame holding half of full scale in every sample.
ffmpeg::FramePtr halfScale(AVSampleFormat format, int rate, const AVChannelLayout& layout) {
    ffmpeg::FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &layout);
    frame->nb_samples = 4096;
    // The buffer is sized from the format, channel layout and sample count, so all three are set
    // before this call. A null return means the allocation failed.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // Planar formats hold one channel per plane, packed ones interleave all channels in a single
    // plane. Stereo S16 is thus one plane of 4096 * 2 = 8192 values, stereo FLTP two planes of
    // 4096.
    const int planes = av_sample_fmt_is_planar(format) ? layout.nb_channels : 1;
    const int perPlane = frame->nb_samples * (planes == 1 ? layout.nb_channels : 1);
    for (int p = 0; p < planes; ++p)
        for (int i = 0; i < perPlane; ++i) {
            // The packed name folds planar variants in, so FLTP takes the float branch. In S16
            // half of full scale is 16384 / 32768 = 0.5; a format of neither kind must not be
            // passed, as it would be filled as float.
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
    // One plane pointer is enough only because the resampler under test puts out packed float;
    // planar output would need one per channel.
    uint8_t* planes[] = {reinterpret_cast<uint8_t*>(out.data())};
    const int made = resampler.convert(
        planes, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    // -1 lies outside what the callers accept (0.5 within 0.01, or above 0.3), so a failed or
    // empty conversion fails their checks.
    if (made <= 0)
        return -1;
    // Samples are interleaved, so the index is a whole sample position times the channel count:
    // with 4000 stereo samples made, 2000 * 2 = 4000. The middle keeps clear of the filter's
    // run-in and tail.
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
    EXPECT_FALSE(resampler.fits(first.get()));
    ASSERT_EQ(resampler.prepareFor(first.get()), 0);
    EXPECT_TRUE(resampler.fits(first.get()));
    EXPECT_NEAR(middleSample(resampler, first.get()), 0.5f, 0.01f);

    struct Case {
        const char* change;
        ffmpeg::FramePtr frame;
    };
    // Each frame differs from `first` in one property only, so a comparison in fits() that
    // overlooked that property would show up under its own name.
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
        // Going back to `first` before each case makes the change tested a single one; otherwise
        // the frame would be compared with the previous case's settings.
        ASSERT_EQ(resampler.prepareFor(first.get()), 0);
        EXPECT_FALSE(resampler.fits(c.frame.get()));
        ASSERT_EQ(resampler.prepareFor(c.frame.get()), 0);
        EXPECT_TRUE(resampler.fits(c.frame.get()));
        EXPECT_FALSE(resampler.fits(first.get()));
        // The bound is looser than for `first` because spreading mono over two channels may lower
        // the level: at a gain of 0.707, 0.5 becomes 0.354 and still passes.
        EXPECT_GT(middleSample(resampler, c.frame.get()), 0.3f);
    }
}

TEST(Resampler, AFailedRebuildLeavesNoResampler) {
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    ffmpeg::Resampler resampler(stereo, AV_SAMPLE_FMT_S16, 44100);
    const ffmpeg::FramePtr good = halfScale(AV_SAMPLE_FMT_FLT, 44100, stereo);
    ASSERT_EQ(resampler.prepareFor(good.get()), 0);
    ffmpeg::FramePtr bad = halfScale(AV_SAMPLE_FMT_FLT, 44100, stereo);
    // Only the rate is spoiled, after the buffer was allocated, so the rebuild has that one reason
    // to fail.
    bad->sample_rate = 0;
    EXPECT_LT(resampler.prepareFor(bad.get()), 0);
    EXPECT_FALSE(resampler);
    // Even the format that worked before no longer fits: the earlier setup is not kept after a
    // failure, and prepareFor() has to succeed again before converting.
    EXPECT_FALSE(resampler.fits(good.get()));
}

// A mono tone of `seconds` at `rate`, peaking at `level` dBFS, in `format` (FLT or S32).
ffmpeg::FramePtr toneFrame(AVSampleFormat format, int rate, double frequency, double level,
                           double seconds) {
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ffmpeg::FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &mono);
    frame->nb_samples = int(seconds * rate);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // Decibels to linear peak: -1 dBFS gives 0.891, -98 dBFS gives 0.0000126. The level has to
    // stay below 0, since a peak of 1.0 would exceed the 32-bit integer range.
    const double amplitude = std::pow(10, level / 20);
    for (int i = 0; i < frame->nb_samples; ++i) {
        const double value = amplitude * std::sin(2 * M_PI * frequency * i / rate);
        if (format == AV_SAMPLE_FMT_S32)
            reinterpret_cast<std::int32_t*>(frame->data[0])[i] =
                std::int32_t(std::lround(value * 2147483648.0 / 256) * 256); // 24 bits
        else
            reinterpret_cast<float*>(frame->data[0])[i] = float(value);
    }
    return frame;
}

// All that `frame` becomes, the delayed samples included, of full scale 1.
std::vector<float> convertAll(ffmpeg::Resampler& resampler, const AVFrame* frame) {
    if (resampler.prepareFor(frame) < 0)
        return {};
    const bool s16 = resampler.outputFormat() == AV_SAMPLE_FMT_S16;
    // Four bytes a sample cover float and leave S16 half unused. No channel count enters the size,
    // so this helper serves mono output only.
    std::vector<std::uint8_t> bytes(std::size_t(resampler.outputSamples(frame->nb_samples)) * 4);
    uint8_t* out = bytes.data();
    int made =
        resampler.convert(&out, int(bytes.size() / 4),
                          const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    // With no new input, outputSamples(0) tells how much room the delayed samples need. That may
    // be more than really comes, so a flush yielding nothing also ends the loop; a failed first
    // conversion skips it.
    for (int more; made >= 0 && (more = resampler.outputSamples(0)) > 0;) {
        bytes.resize(bytes.size() + std::size_t(more) * 4);
        // Resizing may move the storage, so the write position is worked out afresh, just past the
        // samples already made.
        out = bytes.data() + std::size_t(made) * (s16 ? 2 : 4);
        const int flushed = resampler.convert(&out, more, nullptr, 0);
        if (flushed <= 0)
            break;
        made += flushed;
    }
    std::vector<float> samples(std::max(made, 0));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = s16 ? reinterpret_cast<const std::int16_t*>(bytes.data())[i] / 32768.0f
                         : reinterpret_cast<const float*>(bytes.data())[i];
    return samples;
}

TEST(Resampler, ARateChangeLetsNoToneAboveTheNewHalfRateFoldBack) {
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    struct Case {
        double frequency;
        double level; // what the 44.1 kHz output holds of it, at most (dBFS)
        double atLeast;
    } cases[] = {
        // Above 22.05 kHz: only what folds back to 44.1 - 25 = 19.1 kHz would remain.
        {25000, -80, -400},
        // Within the band: kept at its level (-1 dBFS).
        {1000, -0.9, -1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        ffmpeg::Resampler resampler(mono, AV_SAMPLE_FMT_FLT, 44100);
        const ffmpeg::FramePtr tone = toneFrame(AV_SAMPLE_FMT_FLT, 96000, c.frequency, -1, 2);
        ASSERT_TRUE(tone);
        const std::vector<float> out = convertAll(resampler, tone.get());
        // Two seconds must come out as 88200 samples, give or take one; losing the delayed tail
        // would shorten the result.
        ASSERT_NEAR(double(out.size()), 2 * 44100, 1);
        // The steady middle, away from the edges' ringing.
        const std::vector<float> middle(out.begin() + 4410, out.end() - 4410);
        const double folded = c.frequency > 22050 ? 44100 - c.frequency : c.frequency;
        const double level = fixture::toneLevel(middle, 44100, folded);
        EXPECT_LT(level, c.level);
        EXPECT_GT(level, c.atLeast);
        const double energy = std::inner_product(middle.begin(), middle.end(), middle.begin(), 0.0);
        // The mean square doubled is the squared peak of a sine of equal power, so this reads in
        // dBFS over the whole band and catches residue away from 19.1 kHz too. The 1 kHz tone
        // rightly has energy and is left out.
        if (c.frequency > 22050) {
            EXPECT_LT(10 * std::log10(2 * energy / double(middle.size())), -80);
        }
    }
}

TEST(Resampler, SoundReducedTo16BitsIsDitheredSoAQuietToneKeepsItsLevelWithoutAnOffset) {
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    // Less than half a 16-bit step: rounding alone would leave silence, truncating a
    // constant -1 (an offset of half a step).
    for (AVSampleFormat from : {AV_SAMPLE_FMT_S32, AV_SAMPLE_FMT_FLT}) {
        SCOPED_TRACE(av_get_sample_fmt_name(from));
        ffmpeg::Resampler resampler(mono, AV_SAMPLE_FMT_S16, 44100);
        // At -98 dBFS the peak is 0.0000126 * 32768 = 0.41 of a 16-bit step. Four seconds give the
        // level and the mean enough samples for the dither noise to average out.
        const ffmpeg::FramePtr tone = toneFrame(from, 44100, 1000, -98, 4);
        ASSERT_TRUE(tone);
        const std::vector<float> out = convertAll(resampler, tone.get());
        ASSERT_EQ(out.size(), std::size_t(4 * 44100));
        EXPECT_NEAR(fixture::toneLevel(out, 44100, 1000), -98, 1);
        // The tone runs for 4000 whole periods and so averages to zero; what is left in the mean
        // is an offset from the conversion.
        const double mean = std::accumulate(out.begin(), out.end(), 0.0) / double(out.size());
        EXPECT_LT(std::abs(mean) * 32768, 0.05); // in 16-bit steps
    }
}

} // namespace
