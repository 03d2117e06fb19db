// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness in Convert runs: the meter on every task, ReplayGain tags and normalisation,
// with each output measured by the ffmpeg command's ebur128 filter.

#include "EngineRun.h"
#include "LoudnessReference.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using fixture::runFfmpeg;

namespace {

// 1 kHz at -23 dBFS peak in both channels: -23 LUFS.
std::string sine(const fixture::TempFolder& folder, const std::string& name, double peakDb,
                 double seconds = 6) {
    const std::string path = folder.file(name);
    const std::string amplitude = std::to_string(std::pow(10, peakDb / 20));
    const std::string wave = amplitude + "*sin(2*PI*1000*t)";
    EXPECT_TRUE(runFfmpeg("-f lavfi -i aevalsrc='" + wave + "|" + wave +
                          ":s=44100:d=" + std::to_string(seconds) + "' '" + path + "'"));
    return path;
}

// Quiet pink noise with loud bursts: a high crest factor, so a loudness gain pushes its
// peaks over any ceiling.
std::string burstyNoise(const fixture::TempFolder& folder) {
    const std::string path = folder.file("bursty.wav");
    EXPECT_TRUE(runFfmpeg("-f lavfi -i anoisesrc=c=pink:a=0.05:d=8:r=44100:s=9 -af "
                          "'volume=enable=lt(mod(t\\,2)\\,0.2):volume=14dB' -ac 2 '" +
                          path + "'"));
    return path;
}

// Two tones and noise pushed past full scale and cut off there: loud, peaks at 0 dBFS.
std::string clippedMix(const fixture::TempFolder& folder) {
    const std::string path = folder.file("clipped.wav");
    EXPECT_TRUE(runFfmpeg("-f lavfi -i aevalsrc='clip(1.4*sin(2*PI*110*t)+0.6*sin(2*PI*2500*t)"
                          "+0.5*(random(0)-0.5)\\,-1\\,1)|clip(1.4*sin(2*PI*165*t)"
                          "+0.5*(random(1)-0.5)\\,-1\\,1):s=44100:d=6' '" +
                          path + "'"));
    return path;
}

TEST(ConvertLoudness, EveryTaskMeasuresWhatItEncodes) {
    const fixture::TempFolder folder;
    const std::string input = sine(folder, "sine.wav", -23);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("whole.mp3")}, {input, folder.file("clip.mp3"), 1, 3}},
               Target{});
    engine.loudness.meter = true;
    runAndWait(engine, WorkerKind::Convert);
    for (int task = 0; task < 2; ++task) {
        ASSERT_EQ(engine.taskStatus[task], kTaskCompleted) << task;
        const Loudness& measured = engine.taskLoudness[task];
        ASSERT_TRUE(measured.measured) << task;
        EXPECT_NEAR(measured.integrated, -23.0, 0.1) << task;
        EXPECT_NEAR(measured.truePeakDb(), -23.0, 0.1) << task;
        // The encoded file measures the same, give or take what LAME takes off a pure tone.
        const fixture::ReferenceLoudness output =
            fixture::ffmpegLoudness(engine.outputNames[task]);
        EXPECT_NEAR(output.integrated, measured.integrated, 0.5) << task;
    }
}

TEST(ConvertLoudness, TheMeterLeavesTheSoundAsItIs) {
    const fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "tone.wav", 2);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("out.wav.mp3")}}, Target{});
    engine.loudness.meter = true;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    const fixture::Decoded in = fixture::decode(input);
    const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_EQ(out.samples, in.samples);
    EXPECT_NEAR(out.peak(0.5, 1.5), in.peak(0.5, 1.5), 0.01);
}

struct NormaliseCase {
    const char* name;
    std::string (*make)(const fixture::TempFolder&);
    double target;
    int codec;
    int channels;
};

std::string quietSine(const fixture::TempFolder& folder) {
    return sine(folder, "quiet.wav", -35);
}

const NormaliseCase kNormaliseCases[] = {
    {"QuietSineUpToPortable", quietSine, -16, AV_CODEC_ID_MP3, 2},
    {"BurstsNeedTheLimiter", burstyNoise, -16, AV_CODEC_ID_MP3, 2},
    {"ClippedMixDownToBroadcast", clippedMix, -23, AV_CODEC_ID_WMAV2, 2},
    {"ClippedMixToMono", clippedMix, -16, AV_CODEC_ID_MP3, 1},
    {"BurstsAsWma", burstyNoise, -14, AV_CODEC_ID_WMAV2, 2},
};

class Normalise : public testing::TestWithParam<NormaliseCase> {};

TEST_P(Normalise, OutputMeetsTheTargetUnderTheCeiling) {
    const NormaliseCase& c = GetParam();
    const fixture::TempFolder folder;
    const std::string input = c.make(folder);
    const std::string extension = c.codec == AV_CODEC_ID_MP3 ? ".mp3" : ".wma";
    AVConvert engine;
    Target target;
    target.codec = c.codec;
    target.channels = c.channels;
    // At lower rates LAME's low-pass takes up to 0.7 LU off noise, and a gain set before
    // the encoder cannot know it.
    target.bitRate = c.codec == AV_CODEC_ID_MP3 ? 320000 : 128000;
    prepareRun(engine, {{input, folder.file("out" + extension)}}, target);
    engine.loudness.normalise = true;
    engine.loudness.targetLufs = c.target;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);

    const fixture::ReferenceLoudness output = fixture::ffmpegLoudness(engine.outputNames[0]);
    ASSERT_TRUE(output.ok);
    EXPECT_NEAR(output.integrated, c.target, 0.5);
    EXPECT_LE(output.truePeakDb, -1.0);
    EXPECT_NEAR(engine.taskLoudness[0].integrated, c.target, 0.5);
    // The whole sound is there: the limiter's delay is given up at the end.
    const fixture::Decoded in = fixture::decode(input);
    const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_NEAR(out.seconds(), in.seconds(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Cases, Normalise, testing::ValuesIn(kNormaliseCases),
                         [](const auto& info) { return std::string(info.param.name); });

double tagNumber(const fixture::Decoded& decoded, const std::string& key) {
    const auto found = decoded.tags.find(key);
    return found == decoded.tags.end() ? NAN : std::atof(found->second.c_str());
}

TEST(ReplayGain, TrackAndAlbumTagsReadBack) {
    const fixture::TempFolder folder;
    const std::string quiet = sine(folder, "quiet.wav", -23);
    const std::string loud = sine(folder, "loud.wav", -13);
    for (const int codec : {AV_CODEC_ID_MP3, AV_CODEC_ID_WMAV2}) {
        const std::string extension = codec == AV_CODEC_ID_MP3 ? ".mp3" : ".wma";
        for (const AlbumRule album : {AlbumRule::None, AlbumRule::AllTasks}) {
            AVConvert engine;
            Target target;
            target.codec = codec;
            const std::string tag = extension + (album == AlbumRule::None ? "track" : "album");
            prepareRun(engine,
                       {{quiet, folder.file("quiet" + tag + extension)},
                        {loud, folder.file("loud" + tag + extension)}},
                       target);
            engine.loudness.replayGain = true;
            engine.loudness.album = album;
            runAndWait(engine, WorkerKind::Convert);
            const double gains[] = {5.0, -5.0};
            const double peaks[] = {std::pow(10, -23 / 20.0), std::pow(10, -13 / 20.0)};
            for (int task = 0; task < 2; ++task) {
                ASSERT_EQ(engine.taskStatus[task], kTaskCompleted) << tag;
                const fixture::Decoded out = fixture::decode(engine.outputNames[task]);
                EXPECT_NEAR(tagNumber(out, "replaygain_track_gain"), gains[task], 0.05) << tag;
                EXPECT_NEAR(tagNumber(out, "replaygain_track_peak"), peaks[task], 0.002) << tag;
                if (album == AlbumRule::None) {
                    EXPECT_EQ(out.tags.count("replaygain_album_gain"), 0u) << tag;
                    continue;
                }
                // The album is the two tones' energy together, its peak the louder one's.
                const double together = 10 * std::log10((std::pow(10, -2.3) + std::pow(10, -1.3)) / 2);
                EXPECT_NEAR(tagNumber(out, "replaygain_album_gain"), -18 - together, 0.05) << tag;
                EXPECT_NEAR(tagNumber(out, "replaygain_album_peak"), peaks[1], 0.002) << tag;
            }
        }
    }
}

TEST(ReplayGain, OffByDefaultAndNormalisedTracksTagTheirNewLoudness) {
    const fixture::TempFolder folder;
    const std::string input = sine(folder, "sine.wav", -23);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("plain.mp3")}}, Target{});
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_EQ(fixture::decode(engine.outputNames[0]).tags.count("replaygain_track_gain"), 0u);

    prepareRun(engine, {{input, folder.file("normalised.mp3")}}, Target{});
    engine.loudness.replayGain = true;
    engine.loudness.normalise = true;
    engine.loudness.targetLufs = -16;
    runAndWait(engine, WorkerKind::Convert);
    const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_NEAR(tagNumber(out, "replaygain_track_gain"), -2.0, 0.05);
    EXPECT_NEAR(tagNumber(out, "replaygain_track_peak"), std::pow(10, -16 / 20.0), 0.005);
}

} // namespace
