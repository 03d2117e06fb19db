// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decoder.h"

#include "LocalFile.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

namespace {

// Decoder contexts are opened from a stream and checked for the settings that openDecoder must
// carry over, then for the error on a stream with no usable codec. The input is opened and probed
// first, since the decoder takes its parameters from the stream.
TEST(Decoder, OpensWithTheAskedThreadsAndTheStreamTimeBase) {
    fixture::TempFolder folder;
    const std::string tone = fixture::tone(folder, "tone.flac", 1);
    ffmpeg::InputContextPtr input;
    ASSERT_EQ(ffmpeg::openLocalFile(tone, input), 0);
    ASSERT_GE(avformat_find_stream_info(input.get(), nullptr), 0);
    const AVStream* stream = input->streams[0];
    for (const int threads : {1, 3}) {
        ffmpeg::CodecContextPtr decoder;
        ASSERT_EQ(ffmpeg::openDecoder(stream, threads, decoder), 0);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->thread_count, threads);
        // av_cmp_q compares the fractions by value and gives 0 when they are equal.
        EXPECT_EQ(av_cmp_q(decoder->pkt_timebase, stream->time_base), 0);
        EXPECT_EQ(decoder->sample_rate, 44100);
    }
}

TEST(Decoder, ACodecWithoutDecoderSaysSo) {
    const ffmpeg::OutputContextPtr context(avformat_alloc_context());
    ASSERT_TRUE(context);
    AVStream* stream = avformat_new_stream(context.get(), nullptr);
    ASSERT_TRUE(stream);
    stream->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    stream->codecpar->codec_id = AV_CODEC_ID_NONE;
    ffmpeg::CodecContextPtr decoder;
    EXPECT_EQ(ffmpeg::openDecoder(stream, 1, decoder), AVERROR_DECODER_NOT_FOUND);
    // The failed open must leave the caller's pointer empty, not half set up.
    EXPECT_FALSE(decoder);
}

} // namespace
