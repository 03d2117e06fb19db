// SPDX-License-Identifier: GPL-3.0-or-later
// Every output codec the profiles offer, converted and merged from generated media and
// checked by decoding: codec, container, rate, channels, and the length to the sample.

#include "EngineRun.h"
#include "MediaFixture.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <gtest/gtest.h>

#include <string>
#include <utility>

using fixture::Decoded;

namespace {

// One row of the table that both the conversion and the merge test walk: what is asked of the
// engine, and what decoding the result has to show.
struct FormatCase {
    const char* name;
    const char* extension;
    Target target;
    // FFmpeg's name for the decoder, which can differ from the codec's: MP3 is read by mp3float.
    const char* decoder;
    // FFmpeg's name for the demuxer, which may list a whole family, as the one for .m4a does.
    const char* container;
    int rate;     // of the output
    int channels; // of the output
    int bits;     // of a lossless output; 0: lossy
};

// A 0 for rate or channels in the target keeps the source's, so those rows expect the 22050 Hz
// mono of the generated input. The fields after the channels are quality and sample bits:
// {AV_CODEC_ID_FLAC, 0, 0, 0, 5, 24} is level 5 at 24 bits, and a row that leaves them out gets -1
// and 0.
const FormatCase kFormats[] = {
    {"AAC 192 kbps",
     ".m4a",
     {AV_CODEC_ID_AAC, 192000, 44100, 2},
     "aac",
     "mov,mp4,m4a,3gp,3g2,mj2",
     44100,
     2,
     0},
    {"Opus 128 kbps", ".opus", {AV_CODEC_ID_OPUS, 128000, 48000, 2}, "opus", "ogg", 48000, 2, 0},
    {"Vorbis quality 5, rate and channels as the source",
     ".ogg",
     {AV_CODEC_ID_VORBIS, 0, 0, 0, 5},
     "vorbis",
     "ogg",
     22050,
     1,
     0},
    {"MP3 V2", ".mp3", {AV_CODEC_ID_MP3, 0, 44100, 2, 2}, "mp3float", "mp3", 44100, 2, 0},
    {"FLAC level 8, as the source",
     ".flac",
     {AV_CODEC_ID_FLAC, 0, 0, 0, 8},
     "flac",
     "flac",
     22050,
     1,
     16},
    {"FLAC 24 bit", ".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5, 24}, "flac", "flac", 22050, 1, 24},
    {"WAV 16 bit", ".wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}, "pcm_s16le", "wav", 22050, 1, 16},
    {"WAV 24 bit at 44100 Hz stereo",
     ".wav",
     {AV_CODEC_ID_PCM_S24LE, 0, 44100, 2},
     "pcm_s24le",
     "wav",
     44100,
     2,
     24},
};

// Samples of `source` at `rate`, as the resampler gives them: the nearest whole number.
std::int64_t samplesAt(const Decoded& source, int rate) {
    // Halves round away from zero. 27222 samples at 22050 Hz make 54444 at 44100 Hz, and at 48000
    // Hz 59258.78, so 59259.
    return av_rescale_rnd(source.samples, rate, source.sampleRate, AV_ROUND_NEAR_INF);
}

// GoogleTest builds a new fixture for each test, so the tests share no folder.
class Formats : public ::testing::Test {
  protected:
    // 22050 Hz mono, a length that fills no encoder frame exactly.
    std::string source(const std::string& name, double seconds) {
        return fixture::tone(folder, name, seconds, 22050, 1);
    }
    fixture::TempFolder folder;
};

TEST_F(Formats, EachOutputDecodesToTheInputsLengthToTheSample) {
    const std::string input = source("in.wav", 1.23456);
    const Decoded in = fixture::decode(input);
    ASSERT_TRUE(in.ok);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::string output = folder.file(std::string("out") + c.extension);
        AVConvert engine;
        prepareRun(engine, {{input, output}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.codec, c.decoder);
        EXPECT_EQ(out.container, c.container);
        EXPECT_EQ(out.sampleRate, c.rate);
        EXPECT_EQ(out.channels, c.channels);
        EXPECT_EQ(out.playedSamples(), samplesAt(in, c.rate));
        if (c.bits) {
            EXPECT_EQ(out.bits, c.bits);
        }
        // Lossless at the source's own rate and layout: the very same sound.
        if (c.bits && c.rate == in.sampleRate && c.channels == in.channels) {
            // Holds for both FLAC rows and 16-bit WAV; the 24-bit WAV row is resampled to 44100 Hz
            // stereo, so only its length and format are compared.
            EXPECT_EQ(out.mono, in.mono);
        }
        // Rows share extensions (two write out.flac, two out.wav), so each starts without the file
        // of the row before.
        std::filesystem::remove(engine.outputNames[0]);
    }
}

// The MD5 of the audio that FLAC's STREAMINFO block carries (all zero: none written).
std::string streamInfoMd5(const std::string& path) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return {};
    std::string md5;
    const AVCodecParameters* parameters = input->streams[0]->codecpar;
    // STREAMINFO is 34 bytes: 18 of block and frame sizes, rate, channels, depth and sample count,
    // then the 16 of the MD5. The bytes are copied here because closing the input frees the
    // extradata.
    if (parameters->extradata_size >= 34)
        md5.assign(reinterpret_cast<const char*>(parameters->extradata) + 18, 16);
    avformat_close_input(&input);
    return md5;
}

// Zeros in the target leave rate and channels to the source, so six channels at 48000 Hz must come
// back with the same samples.
TEST_F(Formats, LosslessOutputsKeepASurroundSourceAsItIsAndFlacStatesItsLengthAndSum) {
    const std::string input = fixture::tone(folder, "surround.wav", 0.61, 48000, 6);
    const Decoded in = fixture::decode(input);
    ASSERT_EQ(in.channels, 6);
    for (const auto& [extension, codec] :
         {std::pair{".flac", AV_CODEC_ID_FLAC}, std::pair{".wav", AV_CODEC_ID_PCM_S16LE}}) {
        SCOPED_TRACE(extension);
        AVConvert engine;
        prepareRun(engine, {{input, folder.file(std::string("surround") + extension)}},
                   {codec, 0, 0, 0});
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        EXPECT_EQ(out.sampleRate, 48000);
        EXPECT_EQ(out.channels, 6);
        EXPECT_EQ(out.samples, in.samples);
        EXPECT_EQ(out.mono, in.mono);
        if (codec == AV_CODEC_ID_FLAC) {
            EXPECT_EQ(out.statedSamples, in.samples);
            // The sum covers all the audio, so it is known only after the last sample and has to
            // reach the header at the end.
            EXPECT_NE(streamInfoMd5(engine.outputNames[0]), std::string(16, '\0'));
        }
    }
}

TEST_F(Formats, MergeIsGaplessInEveryFormat) {
    const std::string a = source("a.wav", 0.71), b = source("b.wav", 0.53);
    const Decoded inA = fixture::decode(a), inB = fixture::decode(b);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::string output = folder.file(std::string("merged") + c.extension);
        AVConvert engine;
        // Both tasks name the same output, and each still gets a status of its own.
        prepareRun(engine, {{a, output}, {b, output}}, c.target);
        runAndWait(engine, WorkerKind::Merge);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        EXPECT_EQ(engine.taskStatus[1], kTaskCompleted) << engine.taskError[1];
        const Decoded out = fixture::decode(output);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.codec, c.decoder);
        // Each input is rounded by itself before adding, which can differ from rounding the total:
        // two inputs of 3 samples at 22050 Hz make 7 + 7 = 14 at 48000 Hz, while 6 samples
        // together make 13. A gap or encoder padding left at the join would make the sum too long.
        EXPECT_EQ(out.playedSamples(), samplesAt(inA, c.rate) + samplesAt(inB, c.rate));
        std::filesystem::remove(output);
    }
}

} // namespace
