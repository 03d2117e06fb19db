// SPDX-License-Identifier: GPL-3.0-or-later
// The level of the sound as it comes out of every encoder: a downmix is the same whatever
// format it goes into, and sound reduced to 16 bits keeps what lies below the last bit.

#include "EngineRun.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

using fixture::Decoded;

namespace {

double decibels(double linear) {
    return 20 * std::log10(linear);
}

double rms(const Decoded& sound) {
    const double energy =
        std::inner_product(sound.mono.begin(), sound.mono.end(), sound.mono.begin(), 0.0);
    return std::sqrt(energy / double(sound.mono.size()));
}

TEST(SoundLevel, FiveOneToStereoIsTheSameDownmixInEveryFormat) {
    const fixture::TempFolder folder;
    // Every channel the same tone peaking at -4 dBFS, so the downmix adds them up fully.
    const std::string source = folder.file("surround.wav");
    const std::string channel = "0.631*sin(2*PI*440*t)";
    std::string channels = channel;
    for (int c = 1; c < 6; ++c)
        channels += "|" + channel;
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i \"aevalsrc='" + channels +
                                   "':c=5.1:s=48000:d=2\" -c:a pcm_s16le '" + source + "'"));
    // What the ffmpeg command's own downmix gives.
    const std::string reference = folder.file("reference.wav");
    ASSERT_TRUE(fixture::runFfmpeg("-i '" + source + "' -ac 2 -c:a pcm_s16le '" + reference + "'"));
    const Decoded expected = fixture::decode(reference);
    ASSERT_LT(expected.peak(0, 2), 1.0f);

    const struct {
        const char* name;
        Target target;
    } cases[] = {
        {"mp3", {AV_CODEC_ID_MP3, 192000, 48000, 2}},
        {"m4a", {AV_CODEC_ID_AAC, 192000, 48000, 2}},
        {"opus", {AV_CODEC_ID_OPUS, 128000, 48000, 2}},
        {"ogg", {AV_CODEC_ID_VORBIS, 0, 48000, 2, 5}},
        {"flac", {AV_CODEC_ID_FLAC, 0, 48000, 2, 5, 16}},
        {"wav", {AV_CODEC_ID_PCM_S16LE, 0, 48000, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AVConvert engine;
        prepareRun(engine, {{source, folder.file(std::string("stereo.") + c.name)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        ASSERT_EQ(out.channels, 2);
        EXPECT_NEAR(decibels(out.peak(0.2, 1.8)), decibels(expected.peak(0.2, 1.8)), 1.0);
        EXPECT_NEAR(decibels(rms(out)), decibels(rms(expected)), 0.5);
    }
}

TEST(SoundLevel, AToneBelowTheLastOf16BitsKeepsItsLevelWithoutAnOffset) {
    const fixture::TempFolder folder;
    // -98 dBFS: less than half a 16-bit step, which rounding would turn into silence and
    // cutting off the bits below into a constant -1.
    const std::string source = folder.file("quiet.wav");
    ASSERT_TRUE(
        fixture::runFfmpeg("-f lavfi -i \"aevalsrc='1.2589e-5*sin(2*PI*1000*t)':s=44100:d=3\" "
                           "-c:a pcm_s24le '" +
                           source + "'"));
    const struct {
        const char* name;
        Target target;
    } cases[] = {
        {"flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5, 16}},
        {"wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AVConvert engine;
        prepareRun(engine, {{source, folder.file(std::string("16bit.") + c.name)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        ASSERT_EQ(out.bits, 16);
        ASSERT_EQ(out.samples, 3 * 44100);
        EXPECT_NEAR(fixture::toneLevel(out.mono, 44100, 1000), -98, 1);
        const double mean =
            std::accumulate(out.mono.begin(), out.mono.end(), 0.0) / double(out.mono.size());
        EXPECT_LT(std::abs(mean) * 32768, 0.05); // in 16-bit steps
    }
}

TEST(SoundLevel, NormalisedSoundPutBackInto16BitsKeepsAQuietToneWithoutAnOffset) {
    const fixture::TempFolder folder;
    // A loud second, then a tone that normalisation (about -9 dB) takes below half a step.
    const std::string source = folder.file("loud-then-quiet.wav");
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i \"aevalsrc='if(lt(t,1),0.3,2.5119e-5)*sin(2*PI*1000*t)':s=44100:d=4\" "
        "-c:a pcm_s24le '" +
        source + "'"));
    AVConvert engine;
    prepareRun(engine, {{source, folder.file("normalised.wav")}}, {AV_CODEC_ID_PCM_S16LE, 0, 0, 0});
    engine.loudness.normalise = true;
    engine.loudness.targetLufs = -23;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
    const Decoded out = fixture::decode(engine.outputNames[0]);
    ASSERT_EQ(out.samples, 4 * 44100);
    const std::vector<float> quiet(out.mono.begin() + 2 * 44100, out.mono.end());
    const double gain = decibels(out.peak(0.2, 0.8) / 0.3);
    EXPECT_NEAR(fixture::toneLevel(quiet, 44100, 1000), decibels(2.5119e-5) + gain, 1);
    const double mean = std::accumulate(quiet.begin(), quiet.end(), 0.0) / double(quiet.size());
    EXPECT_LT(std::abs(mean) * 32768, 0.05);
}

} // namespace
