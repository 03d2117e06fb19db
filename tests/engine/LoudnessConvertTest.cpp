// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness in Convert runs: the meter on every task, ReplayGain tags and normalisation,
// with each output measured by the ffmpeg command's ebur128 filter.

#include "EngineRun.h"
#include "LoudnessReference.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using fixture::runFfmpeg;

namespace {

// 1 kHz at -23 dBFS peak in both channels: -23 LUFS.
std::string sine(const fixture::TempFolder& folder, const std::string& name, double peakDb,
                 double seconds = 6) {
    const std::string path = folder.file(name);
    // A peak of -23 dB becomes 10^(-23/20) = 0.070795, and -35 becomes 0.017783. std::to_string
    // keeps six decimals, a rounding far below the tolerances used here.
    const std::string amplitude = std::to_string(std::pow(10, peakDb / 20));
    const std::string wave = amplitude + "*sin(2*PI*1000*t)";
    // A function that returns a value cannot use ASSERT_TRUE, so when ffmpeg fails the test is
    // marked as failed but goes on with a path that may hold no file.
    EXPECT_TRUE(runFfmpeg("-f lavfi -i aevalsrc='" + wave + "|" + wave +
                          ":s=44100:d=" + std::to_string(seconds) + "' '" + path + "'"));
    return path;
}

// Quiet pink noise with loud bursts: a high crest factor, so a loudness gain pushes its
// peaks over any ceiling.
std::string burstyNoise(const fixture::TempFolder& folder) {
    const std::string path = folder.file("bursty.wav");
    // The volume filter is on while t modulo 2 is under 0.2, so the 8 seconds hold four bursts, at
    // 0, 2, 4 and 6 s, each 14 dB above the rest. The backslashes keep ffmpeg from taking the
    // commas as filter separators, and the fixed seed gives the same noise on each run.
    EXPECT_TRUE(runFfmpeg("-f lavfi -i anoisesrc=c=pink:a=0.05:d=8:r=44100:s=9 -af "
                          "'volume=enable=lt(mod(t\\,2)\\,0.2):volume=14dB' -ac 2 '" +
                          path + "'"));
    return path;
}

// Two tones and noise pushed past full scale and cut off there: loud, peaks at 0 dBFS.
std::string clippedMix(const fixture::TempFolder& folder) {
    const std::string path = folder.file("clipped.wav");
    // Before the cut the left channel can reach 1.4 + 0.6 + 0.25 = 2.25 and the right 1.4 + 0.25 =
    // 1.65, so both are flattened at 1. random(0) and random(1) keep separate states, which makes
    // the noise differ between the channels.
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
    // The tone is steady, so a part of it measures the same as the whole and both tasks can share
    // the expected values below.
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
        const fixture::ReferenceLoudness output = fixture::ffmpegLoudness(engine.outputNames[task]);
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
    // MP3 is lossy, so the peak gets a tolerance, and it is compared from 0.5 to 1.5 to keep clear
    // of the start, where a codec's edge effects would show.
    EXPECT_NEAR(out.peak(0.5, 1.5), in.peak(0.5, 1.5), 0.01);
}

// The input is given as a function rather than a path, so it is generated in the test's own
// temporary folder when the case runs. The name ends up in the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct NormaliseCase {
    const char* name;
    std::string (*make)(const fixture::TempFolder&);
    double target;
    int codec;
    int channels;
};

// Default arguments are not part of a function's type, so sine() cannot be stored in
// NormaliseCase::make; this wrapper fixes its name and level. Going from -35 to -16 takes 19 dB,
// which leaves the tone's peak near -16 dBFS, well clear of the ceiling.
std::string quietSine(const fixture::TempFolder& folder) {
    return sine(folder, "quiet.wav", -35);
}

// The cases cover gain up and gain down, peaks that need limiting and peaks that do not, a downmix
// to mono, and two lossy codecs.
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
    // The peak is read from the decoded lossy file, not from what went into the encoder, so the
    // limiter has to leave room for the error the encoder adds. As a sample value, -1 dB is about
    // 0.891.
    EXPECT_LE(output.truePeakDb, -1.0);
    // The engine's own figure is checked besides ffmpeg's, so a gain that is right but reported
    // wrongly fails too.
    EXPECT_NEAR(engine.taskLoudness[0].integrated, c.target, 0.5);
    // The whole sound is there: the limiter's delay is given up at the end.
    const fixture::Decoded in = fixture::decode(input);
    const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_NEAR(out.seconds(), in.seconds(), 0.05);
}

// The lambda turns each case's name into the test's suffix, as in
// Cases/Normalise.OutputMeetsTheTargetUnderTheCeiling/BurstsAsWma, where the default would be a
// bare index.
INSTANTIATE_TEST_SUITE_P(Cases, Normalise, testing::ValuesIn(kNormaliseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertLoudness, LossyOutputsLimitedHardestStillKeepTheirPeaksUnderTheCeiling) {
    const fixture::TempFolder folder;
    // White noise taken to 0 LUFS: the limiter works on nearly every sample, and a lossy
    // encoder's error adds most to such peaks.
    const std::string noise = folder.file("white.wav");
    ASSERT_TRUE(
        runFfmpeg("-f lavfi -i anoisesrc=c=white:a=0.5:d=4:r=48000:s=3 -ac 2 '" + noise + "'"));
    // Each target lists codec, bit rate, sample rate and channels. Vorbis has 0 for its bit rate
    // and a fifth value instead. The sample rates all equal the source's 48000 Hz.
    const struct {
        const char* extension;
        Target target;
    } formats[] = {
        {".mp3", {AV_CODEC_ID_MP3, 128000, 48000, 2}},
        {".m4a", {AV_CODEC_ID_AAC, 192000, 48000, 2}},
        {".opus", {AV_CODEC_ID_OPUS, 128000, 48000, 2}},
        {".ogg", {AV_CODEC_ID_VORBIS, 0, 48000, 2, 5}},
        {".wma", {AV_CODEC_ID_WMAV2, 128000, 48000, 2}},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        AVConvert engine;
        prepareRun(engine, {{noise, folder.file(std::string("loud") + format.extension)}},
                   format.target);
        engine.loudness.normalise = true;
        // White noise cannot reach 0 LUFS with its peaks held under -1 dB, so the target serves
        // only to push the limiter hard and is not itself checked.
        engine.loudness.targetLufs = 0;
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const fixture::ReferenceLoudness output = fixture::ffmpegLoudness(engine.outputNames[0]);
        ASSERT_TRUE(output.ok);
        EXPECT_LE(output.truePeakDb, -1.0);
        // What the run says it reached is what the file holds.
        EXPECT_NEAR(engine.taskLoudness[0].integrated, output.integrated, 0.5);
        // This shows that the ceiling, not the target, settled the loudness. It also gives the
        // check before it its force: a run that merely reported its target of 0 would be more than
        // 3 LU off, against a tolerance of 0.5.
        EXPECT_LT(output.integrated, -3);
    }
}

// A missing tag gives NAN, which fails both EXPECT_NEAR and EXPECT_EQ, so it cannot pass for a
// gain of 0. std::atof stops at the first character that is not part of the number, so a unit
// after the value does no harm.
double tagNumber(const fixture::Decoded& decoded, const std::string& key) {
    const auto found = decoded.tags.find(key);
    return found == decoded.tags.end() ? NAN : std::atof(found->second.c_str());
}

// Opus carries R128 gains, in 1/256 dB against -23 LUFS, and no peaks.
double opusGain(const fixture::Decoded& decoded, const std::string& key) {
    // Adding 5 moves the reference from -23 to -18 LUFS, so the result compares directly with
    // ReplayGain figures. A track at -23 LUFS stores 0 and gives 5; one at -13 stores -2560, which
    // is -10 dB, and gives -5.
    return tagNumber(decoded, key) / 256.0 + 5.0;
}

TEST(ReplayGain, TrackAndAlbumTagsReadBack) {
    const fixture::TempFolder folder;
    const std::string quiet = sine(folder, "quiet.wav", -23);
    const std::string loud = sine(folder, "loud.wav", -13);
    const struct {
        const char* extension;
        Target target;
    } formats[] = {
        {".mp3", {AV_CODEC_ID_MP3}},
        {".wma", {AV_CODEC_ID_WMAV2}},
        {".ogg", {AV_CODEC_ID_VORBIS, 0, 0, 0, 3}},
        {".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}},
        {".m4a", {AV_CODEC_ID_AAC}},
        {".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}},
    };
    for (const auto& format : formats) {
        const std::string extension = format.extension;
        const bool opus = extension == ".opus";
        for (const AlbumRule album : {AlbumRule::None, AlbumRule::AllTasks}) {
            AVConvert engine;
            // The tag keeps the outputs of the runs apart in the shared folder, as in
            // quiet.mp3track.mp3 and quiet.mp3album.mp3, and names the failing run in messages.
            const std::string tag = extension + (album == AlbumRule::None ? "track" : "album");
            prepareRun(engine,
                       {{quiet, folder.file("quiet" + tag + extension)},
                        {loud, folder.file("loud" + tag + extension)}},
                       format.target);
            engine.loudness.replayGain = true;
            engine.loudness.album = album;
            runAndWait(engine, WorkerKind::Convert);
            // The gains are -18 minus the loudness: -18 + 23 = 5 for the quiet tone and -18 + 13 =
            // -5 for the loud one. The peaks are about 0.071 and 0.224.
            const double gains[] = {5.0, -5.0};
            const double peaks[] = {std::pow(10, -23 / 20.0), std::pow(10, -13 / 20.0)};
            for (int task = 0; task < 2; ++task) {
                ASSERT_EQ(engine.taskStatus[task], kTaskCompleted) << tag;
                const fixture::Decoded out = fixture::decode(engine.outputNames[task]);
                if (opus) {
                    EXPECT_NEAR(opusGain(out, "r128_track_gain"), gains[task], 0.05) << tag;
                    EXPECT_EQ(out.tags.count("replaygain_track_gain"), 0u) << tag;
                } else {
                    EXPECT_NEAR(tagNumber(out, "replaygain_track_gain"), gains[task], 0.05) << tag;
                    EXPECT_NEAR(tagNumber(out, "replaygain_track_peak"), peaks[task], 0.002) << tag;
                }
                if (album == AlbumRule::None) {
                    // Without an album rule the tag must be absent altogether; a written gain of 0
                    // would tell a player to use it.
                    EXPECT_EQ(out.tags.count(opus ? "r128_album_gain" : "replaygain_album_gain"),
                              0u)
                        << tag;
                    continue;
                }
                // The album is the two tones' energy together, its peak the louder one's.
                const double together =
                    10 * std::log10((std::pow(10, -2.3) + std::pow(10, -1.3)) / 2);
                if (opus) {
                    EXPECT_NEAR(opusGain(out, "r128_album_gain"), -18 - together, 0.05) << tag;
                    continue;
                }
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
    // The gain is -18 + 16 = -2, taken from the normalised sound. Tags made from the source would
    // read 5 and a peak of 0.071 instead of 0.158.
    EXPECT_NEAR(tagNumber(out, "replaygain_track_gain"), -2.0, 0.05);
    EXPECT_NEAR(tagNumber(out, "replaygain_track_peak"), std::pow(10, -16 / 20.0), 0.005);
}

TEST(ReplayGain, PeakTagsHoldTheHighestSampleNotThePeakBetweenThem) {
    // A quarter of the rate, an eighth of a cycle off: every sample at 0.71 of the 0.5 the
    // sound reaches between them.
    const fixture::TempFolder folder;
    const std::string input = folder.file("quarter.wav");
    // At 44100 Hz each sample moves a quarter cycle on from 45 degrees, so the samples are all at
    // plus or minus 0.3536 and none lands on the crest of 0.5.
    const std::string wave = "0.5*sin(2*PI*11025*t+PI/4)";
    ASSERT_TRUE(
        runFfmpeg("-f lavfi -i aevalsrc='" + wave + "|" + wave + ":s=44100:d=3' '" + input + "'"));
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("quarter.mp3")}}, Target{});
    engine.loudness.replayGain = true;
    engine.loudness.album = AlbumRule::AllTasks;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_NEAR(tagNumber(out, "replaygain_track_peak"), 0.5 * std::sqrt(0.5), 0.002);
    // With a single task the album peak is that task's own, and it too must come from the samples:
    // 0.3536, not 0.5.
    EXPECT_NEAR(tagNumber(out, "replaygain_album_peak"), 0.5 * std::sqrt(0.5), 0.002);
}

TEST(LoudnessPass, ProgressShowsTheMeasuringBeforeAnyTaskConverts) {
    const fixture::TempFolder folder;
    const std::string input = sine(folder, "long.wav", -30, 90);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("a.mp3")}, {input, folder.file("b.mp3")}}, Target{});
    engine.loudness.normalise = true;
    // Read at every packet of every pipeline, measuring or converting: what the progress
    // shows however fast the machine is.
    std::mutex seenLock;
    std::vector<int> seen;
    bool convertingWhileMeasuring = false;
    engine.pauseGate.setPace([&](const std::atomic<bool>&) {
        // The lock covers the reading as well as the storing. Were the values read outside it, two
        // pipelines could store theirs in the wrong order and the sorted check would fail by
        // chance.
        const std::lock_guard lock(seenLock);
        // Progress must be read before the measuring percentage. The other way round, measuring
        // could end and converting begin between the two reads, and the pair would look like an
        // overlap that never was.
        const int progress = engine.taskProgress[0].load();
        const int measuring = engine.measuringPercent.load();
        if (measuring >= 0) {
            seen.push_back(measuring);
            convertingWhileMeasuring = convertingWhileMeasuring || progress > 0;
        }
    });
    runAndWait(engine, WorkerKind::Convert);
    // The callback holds references to seenLock, seen and convertingWhileMeasuring, which are
    // declared after the engine and so destroyed before it. Clearing it keeps the engine from
    // holding on to dead locals.
    engine.pauseGate.setPace({});
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    // This has to stop the test when nothing was recorded, since front() and back() on an empty
    // vector are undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 100);
    // Two tasks of the same length: half way through, the first is measured.
    EXPECT_LT(seen.front(), 50);
    EXPECT_FALSE(convertingWhileMeasuring);
    EXPECT_EQ(engine.measuringPercent, -1);
}

TEST(LoudnessPass, SkippedTasksAreNotMeasured) {
    const fixture::TempFolder folder;
    const std::string quiet = sine(folder, "quiet.wav", -23);
    const std::string loud = sine(folder, "loud.wav", -13);
    const std::string existing = folder.file("loud.mp3");
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the run looks for it.
    std::ofstream(existing) << "already there";
    AVConvert engine;
    prepareRun(engine, {{quiet, folder.file("quiet.mp3")}, {loud, existing}}, Target{});
    engine.skipExisting = true;
    engine.loudness.replayGain = true;
    engine.loudness.album = AlbumRule::AllTasks;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[1], kTaskSkipped);
    // The album is the converted task alone: the skipped one's loudness is not in it.
    const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
    // Had the skipped -13 tone been counted, the gain would be about -2.4 and the peak 0.224.
    EXPECT_NEAR(tagNumber(out, "replaygain_album_gain"), 5.0, 0.05);
    EXPECT_NEAR(tagNumber(out, "replaygain_album_peak"), std::pow(10, -23 / 20.0), 0.002);
}

// The loudness of seconds [from, from + seconds) of `path`, as the ffmpeg command measures.
fixture::ReferenceLoudness partLoudness(const fixture::TempFolder& folder, const std::string& path,
                                        double from, double seconds) {
    // The name keeps only the whole seconds of the start: 0.5 gives part0.wav and 6 gives
    // part6.wav. Two parts starting within the same second would share a file.
    const std::string part = folder.file("part" + std::to_string(int(from)) + ".wav");
    // Placed before -i, -ss and -t act on the input, so only that stretch is read. Writing it as
    // WAV adds no second lossy step to the measurement.
    EXPECT_TRUE(runFfmpeg("-ss " + std::to_string(from) + " -t " + std::to_string(seconds) +
                          " -i '" + path + "' '" + part + "'"));
    return fixture::ffmpegLoudness(part);
}

TEST(MergeLoudness, EachInputIsNormalisedAndTheMergedFileTaggedAsOneTrack) {
    const fixture::TempFolder folder;
    const std::string quiet = sine(folder, "quiet.wav", -35);
    const std::string bursty = burstyNoise(folder); // 8 s, needs the limiter
    const double inputSeconds = 6 + 8;
    Target target;
    target.bitRate = 320000;

    AVConvert engine;
    prepareRun(engine, {{quiet, folder.file("normalised.mp3")}, {bursty, folder.file("b.mp3")}},
               target);
    engine.loudness.normalise = true;
    engine.loudness.targetLufs = -16;
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    ASSERT_EQ(engine.taskStatus[1], kTaskCompleted);
    // A merge writes one file, read here through the first task's output name, though each task
    // has its own status.
    const std::string merged = engine.outputNames[0];
    const fixture::ReferenceLoudness whole = fixture::ffmpegLoudness(merged);
    EXPECT_NEAR(whole.integrated, -16, 0.5);
    EXPECT_LE(whole.truePeakDb, -1.0);
    // Each source is evened out on its own, the quiet tone raised by 19 dB.
    EXPECT_NEAR(partLoudness(folder, merged, 0.5, 5).integrated, -16, 0.5);
    // The bursts begin at 6 s, where the quiet tone ends. One gain shared by both inputs could
    // bring the whole to -16 but not each part.
    EXPECT_NEAR(partLoudness(folder, merged, 6, 8).integrated, -16, 0.5);
    // Gapless still: the limiter's delay is given up where its input ends.
    EXPECT_NEAR(fixture::decode(merged).seconds(), inputSeconds, 0.002);
    EXPECT_EQ(fixture::decode(merged).tags.count("replaygain_track_gain"), 0u);

    const std::string louder = sine(folder, "louder.wav", -13);
    for (const AlbumRule album : {AlbumRule::None, AlbumRule::AllTasks}) {
        const std::string name = album == AlbumRule::None ? "track.mp3" : "album.mp3";
        prepareRun(engine, {{quiet, folder.file(name)}, {louder, folder.file("x.mp3")}}, target);
        // The engine is the one that normalised above, so its options go back to their defaults
        // first; the tags here must describe sound whose level was left alone.
        engine.loudness = LoudnessOptions{};
        engine.loudness.replayGain = true;
        engine.loudness.album = album;
        runAndWait(engine, WorkerKind::Merge);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        // The two tones together average about -16 LUFS, which puts the relative gate near -26 and
        // the -35 tone below it. Without the gate the track gain would be about -2 instead of -5.
        const fixture::Decoded out = fixture::decode(engine.outputNames[0]);
        // The sound as it was, measured as one file: the -35 dB tone lies under the
        // relative gate of the two together, so the -13 dB tone alone sets the loudness.
        EXPECT_NEAR(tagNumber(out, "replaygain_track_gain"), -5.0, 0.05) << name;
        EXPECT_NEAR(tagNumber(out, "replaygain_track_peak"), std::pow(10, -13 / 20.0), 0.002)
            << name;
        if (album == AlbumRule::None) {
            EXPECT_EQ(out.tags.count("replaygain_album_gain"), 0u);
        } else {
            // The merged file is the whole album, so both gains must be the same number, with no
            // tolerance. If both tags were missing this would still fail, as NAN does not equal
            // itself.
            EXPECT_EQ(tagNumber(out, "replaygain_album_gain"),
                      tagNumber(out, "replaygain_track_gain"));
        }
    }
}

} // namespace
