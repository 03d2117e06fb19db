// SPDX-License-Identifier: GPL-3.0-or-later
// The original sound copied without re-encoding: the container follows the codec, the
// packets are the source's, a range is cut at whole packets outside its marks, and a merge
// takes only inputs whose sound matches.

#include "EngineErrors.h"
#include "EngineRun.h"
#include "FailureReason.h"
#include "LoudnessReference.h"
#include "MediaFixture.h"
#include "RunEstimate.h"
#include "RunProgress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using fixture::Decoded;

namespace {

// Runs real copies through the engine and judges the files by decoding them again. Each test makes
// its sources with the ffmpeg command in a temporary folder, sets up an engine through this
// helper, starts a Convert or Merge run with runAndWait, then checks taskStatus, taskError and the
// decoded output. The helper leaves the run prepared but not started, so that a test can still set
// clip marks, loudness options or a pace callback in between. Outputs are looked up in
// engine.outputNames, since the name asked for carries no fitting extension in most tests and the
// engine settles it.
void copyRun(AVConvert& engine, const std::vector<TaskSpec>& tasks) {
    prepareRun(engine, tasks, Target{});
    engine.copySound = true;
}

TEST(SoundCopy, EachCodecGoesIntoTheContainerThatFitsItWithItsTagsAndCover) {
    const fixture::TempFolder folder;
    const std::string cover = folder.file("cover.png");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=red:s=16x16 -frames:v 1 '" + cover + "'"));
    const struct {
        const char* source; // made with the ffmpeg command
        const char* codecOptions;
        const char* extension;
        const char* container;
        const char* decoder;
    } cases[] = {
        // The sound track of a video.
        {"film.mp4", "-f lavfi -i testsrc=s=64x48:d=2 -c:v mpeg4 -c:a aac", ".m4a",
         "mov,mp4,m4a,3gp,3g2,mj2", "aac"},
        {"song.flac", "-c:a flac", ".flac", "flac", "flac"},
        {"song.ogg", "-c:a libvorbis", ".ogg", "ogg", "vorbis"},
        {"song.mka", "-c:a pcm_s16le", ".mka", "matroska,webm", "pcm_s16le"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = folder.file(c.source);
        // The codec options follow the sine input, so the film's own "-f lavfi -i testsrc" becomes
        // a second input and gives the file a picture track beside its sound. Every source gets
        // the title here, which is what makes the tag check below mean something for each
        // container.
        ASSERT_TRUE(
            fixture::runFfmpeg("-f lavfi -i sine=d=2:r=44100 " + std::string(c.codecOptions) +
                               " -metadata title='Night Drive' -shortest '" + source + "'"));
        AVConvert engine;
        // The name asked for ends in "-out", as in "copy-.m4a-out", so the extension found on the
        // output below must have been added by the engine.
        copyRun(engine, {{source, folder.file(std::string("copy-") + c.extension + "-out")}});
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const std::string& output = engine.outputNames[0];
        EXPECT_EQ(output.substr(output.size() - std::string(c.extension).size()), c.extension);
        const Decoded in = fixture::decode(source);
        const Decoded out = fixture::decode(output);
        EXPECT_EQ(out.container, c.container);
        EXPECT_EQ(out.codec, c.decoder);
        EXPECT_EQ(out.sampleRate, in.sampleRate);
        // Exact equality is possible because the same packets decode to the same samples; a second
        // lossy encode would already fail the comparison of the sound two lines down.
        EXPECT_EQ(out.samples, in.samples);
        EXPECT_EQ(out.mono, in.mono); // not re-encoded: the very same sound
        // Asking count first turns a missing title into an empty string, a plain failed check,
        // where at() alone would throw.
        EXPECT_EQ(out.tags.count("title") ? out.tags.at("title") : "", "Night Drive");
    }
}

TEST(SoundCopy, AClipKeepsTheWholePacketsThatHoldItsMarks) {
    const fixture::TempFolder folder;
    const std::string source = folder.file("long.flac");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=6:r=44100 -c:a flac '" + source + "'"));
    AVConvert engine;
    copyRun(engine, {{source, folder.file("clip")}});
    // The marks belong to task 0 and are set after copyRun and before the run starts: from second
    // 2, for 2 seconds, so up to second 4 of the 6.
    engine.clipStart[0] = 2;
    engine.clipDuration[0] = 2;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
    const Decoded out = fixture::decode(engine.outputNames[0]);
    // At least the range, at most one FLAC frame (4608 samples) more on each side.
    EXPECT_GE(out.samples, 2 * 44100);
    // Worked through with frames of 4608 samples: the marks are samples 88200 and 176400, which
    // fall in frames 19 and 38. Keeping both whole gives 20 frames, 92160 samples, between the
    // bounds of 88200 and 97416.
    EXPECT_LE(out.samples, 2 * 44100 + 2 * 4608);
    // Its header states the clip's length, not the source's.
    EXPECT_EQ(out.statedSamples, out.samples);
}

TEST(SoundCopy, MergeJoinsMatchingInputsAndRefusesOneThatDiffers) {
    const fixture::TempFolder folder;
    const std::string a = folder.file("a.flac");
    const std::string b = folder.file("b.flac");
    const std::string odd = folder.file("odd.flac");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=1:r=44100 -c:a flac '" + a + "'"));
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=2:r=44100 -c:a flac '" + b + "'"));
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=1:r=22050 -c:a flac '" + odd + "'"));
    AVConvert engine;
    // A merge still takes one task per input, each with an output name, but the joined sound is
    // read from the first task's output.
    copyRun(engine, {{a, folder.file("merged")}, {b, folder.file("b")}});
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
    ASSERT_EQ(engine.taskStatus[1], kTaskCompleted) << engine.taskError[1];
    const Decoded merged = fixture::decode(engine.outputNames[0]);
    // One second and two at 44100 Hz: 44100 + 88200 = 132300 samples, with nothing lost or added
    // at the join.
    EXPECT_EQ(merged.samples, fixture::decode(a).samples + fixture::decode(b).samples);
    EXPECT_EQ(merged.statedSamples, merged.samples);

    AVConvert refused;
    // The first two inputs match and the odd one comes last, so this also shows that a merge is
    // all or nothing: the matching inputs fail with it and no shorter file of just those two is
    // left.
    copyRun(refused,
            {{a, folder.file("refused")}, {b, folder.file("b2")}, {odd, folder.file("o")}});
    runAndWait(refused, WorkerKind::Merge);
    for (int task = 0; task < 3; ++task)
        EXPECT_EQ(refused.taskStatus[task], kTaskFailed);
    // The mismatch is reported on the row of the input that differs, here the 22050 Hz one, so
    // that the user can tell which to take out.
    EXPECT_EQ(refused.taskError[2], kErrorCopyMismatch);
    EXPECT_FALSE(std::filesystem::exists(folder.file("refused.flac")));
}

TEST(SoundCopy, MergeJoinsOnlySoundWhoseCodecSettingsMatchWholly) {
    const fixture::TempFolder folder;
    const struct {
        const char* name;
        const char* extension;
        const char* first; // the ffmpeg command's codec options of each input
        const char* second;
        bool joins;
    } cases[] = {
        // Each Vorbis quality has its own setup: the second's packets decode to noise.
        {"Vorbis qualities", ".ogg", "-c:a libvorbis -q:a 2", "-c:a libvorbis -q:a 8", false},
        // Tags live in a header of their own.
        {"Vorbis same quality", ".ogg", "-c:a libvorbis -q:a 4 -metadata title=One",
         "-c:a libvorbis -q:a 4 -metadata title=Two -metadata artist=Else", true},
        {"FLAC 16 and 24 bit", ".flac", "-c:a flac -sample_fmt s16",
         "-c:a flac -sample_fmt s32 -bits_per_raw_sample 24", false},
        {"AAC-LC and AAC Main", ".m4a", "-c:a aac -profile:a aac_low",
         "-c:a aac -profile:a aac_main", false},
        // Every frame says its own bit rate.
        {"MP3 bit rates", ".mp3", "-c:a libmp3lame -b:a 128k", "-c:a libmp3lame -b:a 192k", true},
        {"AC-3 bit rates", ".ac3", "-c:a ac3 -b:a 192k", "-c:a ac3 -b:a 384k", true},
        {"Opus bit rates", ".opus", "-c:a libopus -b:a 64k", "-c:a libopus -b:a 128k", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case names contain spaces and become part of the file names, which is why the paths
        // are quoted in the commands.
        const std::string a = folder.file(std::string("a-") + c.name + c.extension);
        const std::string b = folder.file(std::string("b-") + c.name + c.extension);
        // Rate, channel count and length are the same for both inputs, so the codec options are
        // what decides whether they join. The two tones differ in pitch, 440 and 660 Hz, which
        // must not matter.
        ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=f=440:d=1:r=48000 -ac 2 " +
                                       std::string(c.first) + " '" + a + "'"));
        ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=f=660:d=1:r=48000 -ac 2 " +
                                       std::string(c.second) + " '" + b + "'"));
        const std::string merged = folder.file(std::string("merged-") + c.name);
        AVConvert engine;
        copyRun(engine, {{a, merged}, {b, folder.file("b")}});
        runAndWait(engine, WorkerKind::Merge);
        if (!c.joins) {
            EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
            EXPECT_EQ(engine.taskStatus[1], kTaskFailed);
            EXPECT_EQ(engine.taskError[1], kErrorCopyMismatch); // the input that differs
            EXPECT_EQ(engine.taskError[0], kErrorCopyMerge);
            // The name was given without an extension, so the check has to add the one the engine
            // would have used; without it the test would pass even if a file had been left behind.
            EXPECT_FALSE(std::filesystem::exists(merged + c.extension));
            // A refused merge has no output to decode, so the checks below are for the joining
            // cases.
            continue;
        }
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        ASSERT_EQ(engine.taskStatus[1], kTaskCompleted) << engine.taskError[1];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        const Decoded first = fixture::decode(a), second = fixture::decode(b);
        // Both halves decode at their own level: no noise, no missing half.
        EXPECT_NEAR(out.seconds(), first.seconds() + second.seconds(), 0.1);
        // The first input lasts 1 s, so 1.2 to 1.8 s of the merge is 0.2 to 0.8 s of the second
        // input. The windows stay 0.2 s away from the join and the ends, where lossy codecs may
        // fade in or pad.
        EXPECT_NEAR(out.peak(1.2, 1.8), second.peak(0.2, 0.8), 0.05);
        EXPECT_NEAR(out.peak(0.2, 0.8), first.peak(0.2, 0.8), 0.05);
    }
}

TEST(SoundCopy, SoundNoContainerOfACopyTakesFailsNamingItsCodecAndLeavesNoFile) {
    const fixture::TempFolder folder;
    const std::string first = folder.file("first.ogg"), second = folder.file("second.ogg");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=1:r=44100 -c:a libvorbis '" + first + "'"));
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=1:r=44100 -c:a libvorbis '" + second + "'"));
    const std::string chained = folder.file("chained.ogg");
    {
        // Two complete Ogg files written end to end make one chained file. Its codec is Vorbis,
        // which a copy does accept from an ordinary Ogg file, so here it is the chaining that must
        // be refused. The inner block closes the stream, and so flushes the file, before the
        // engine opens it.
        std::ofstream out(chained, std::ios::binary);
        for (const std::string& link : {first, second})
            out << std::ifstream(link, std::ios::binary).rdbuf();
    }
    const struct {
        const char* source;
        const char* codecOptions; // nullptr: made above
        const char* named;        // in the reason
    } cases[] = {
        {"speech.gsm", "-ar 8000 -ac 1 -c:a libgsm", "gsm"},
        {"speech.c2", "-ar 8000 -ac 1 -c:a libcodec2 -mode 3200", "codec2"},
        {"speech.flv", "-ar 22050 -ac 1 -c:a nellymoser", "nellymoser"},
        {"signed8.mov", "-ar 8000 -ac 1 -c:a pcm_s8", "pcm_s8"},
        {"chained.ogg", nullptr, "chained Ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = folder.file(c.source);
        // The chained file already exists and its options are nullptr, from which no std::string
        // may be built.
        if (c.codecOptions) {
            ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=1 " + std::string(c.codecOptions) +
                                           " '" + source + "'"));
        }
        // The outputs get a folder apart from the sources, so that an empty folder proves nothing
        // was left, whatever name or extension a partial file might have had.
        const fixture::TempFolder outputs;
        AVConvert engine;
        copyRun(engine, {{source, outputs.file("copy")}});
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
        // The test looks for the codec's name inside the readable reason rather than comparing the
        // whole text, so the wording around it can change.
        EXPECT_NE(failureReason(engine.taskError[0]).find(c.named), std::string::npos)
            << failureReason(engine.taskError[0]);
        EXPECT_TRUE(std::filesystem::is_empty(outputs.path()));
    }
}

// A copy follows as an encode does: looked at before every packet (on the pipeline's own
// thread, with a simulated clock a packet a tick), the run's share and the percent shown rise
// through many values, the running task reports its seconds, and a time left is given early. A
// merge measures its inputs itself; a conversion's rows carry the lengths the probe read.
TEST(SoundCopy, ACopyReportsItsSecondsAndATimeLeftAtEveryPacket) {
    const fixture::TempFolder folder;
    std::vector<std::string> sources;
    // The inputs are 3 s each at 440, 550 and 660 Hz, and both kinds of run use the same three
    // files.
    for (int i = 0; i < 3; ++i) {
        sources.push_back(folder.file("song" + std::to_string(i) + ".m4a"));
        ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=f=" + std::to_string(440 + 110 * i) +
                                       ":d=3:r=44100 -c:a aac '" + sources.back() + "'"));
    }
    const struct {
        WorkerKind kind;
        const char* name;
        std::int64_t length; // of each row, as the probe read it
    } cases[] = {{WorkerKind::Merge, "merge", -1}, {WorkerKind::Convert, "convert", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TaskSpec> tasks;
        for (int i = 0; i < 3; ++i) {
            TaskSpec task{sources[i], folder.file(c.name + std::to_string(i))};
            task.length = c.length;
            tasks.push_back(task);
        }
        AVConvert engine;
        copyRun(engine, tasks);
        RunEstimate estimate;
        // Time here is simulated: the callback adds 0.05 s per call. An AAC packet holds 1024
        // samples, so 3 s at 44100 Hz is about 130 packets, and the three inputs make some 19
        // simulated seconds however fast the machine copies.
        estimate.start(0);
        double now = 0;
        double lastFraction = 0;
        int lastPercent = 0;
        bool fell = false, secondsShown = false, timeLeftShown = false;
        std::set<int> shares, percents;
        // The callback only gathers what it sees into flags and sets, which are judged after the
        // run. A fall is remembered once seen, so a later rise cannot hide it.
        engine.pauseGate.setPace([&](const std::atomic<bool>&) {
            const RunProgress progress = runProgressOf(engine);
            const double fraction = progress.fraction();
            fell = fell || fraction < lastFraction;
            lastFraction = fraction;
            shares.insert(static_cast<int>(fraction * 100));
            const int task = engine.lastStartedTask;
            // No task has started while the index is negative, so it is tested before it is used.
            // The seconds must lie strictly between zero and the total: a task that jumped from
            // nothing to finished would not count.
            if (task >= 0 && engine.taskSecondsDone[task] > 0 &&
                engine.taskSecondsTotal[task] > engine.taskSecondsDone[task])
                secondsShown = true;
            if (c.kind == WorkerKind::Merge && engine.progressPercent >= 0) {
                // One file: its percent rises once over the whole merge.
                fell = fell || engine.progressPercent < lastPercent;
                lastPercent = engine.progressPercent;
                percents.insert(engine.progressPercent);
            }
            // The clock moves on before the estimate is updated, so the first update already lies
            // after the start at 0. The first of three equal inputs ends at a share of about 0.33,
            // hence the limit of 0.3 below.
            now += 0.05;
            estimate.update(now, fraction);
            // Within the first input already, not only once it has ended.
            timeLeftShown = timeLeftShown ||
                            (fraction < 0.3 && estimate.remaining() && *estimate.remaining() > 0);
        });
        runAndWait(engine, c.kind);
        // The callback holds references to locals declared after the engine, which are destroyed
        // before it; clearing it here keeps the engine from holding on to them.
        engine.pauseGate.setPace({});
        for (int task = 0; task < 3; ++task)
            EXPECT_EQ(engine.taskStatus[task], kTaskCompleted) << task;
        EXPECT_EQ(runProgressOf(engine).fraction(), 1.0);
        // Three inputs of 3 s make 9 s in both cases. For the merge the rows said -1, so this
        // total can only come from the engine's own measuring; the tolerance leaves room for
        // partly filled AAC packets.
        EXPECT_NEAR(runProgressOf(engine).secondsTotal, 9, 0.1);
        EXPECT_FALSE(fell);
        // Progress that moved only at the end of each input would give about four values, 0, 33,
        // 66 and 100, so more than 50 shows it rising within them.
        EXPECT_GT(shares.size(), 50u);
        // The percents are gathered for a merge alone, so the set is empty after a conversion.
        if (c.kind == WorkerKind::Merge) {
            EXPECT_GT(percents.size(), 50u);
        }
        EXPECT_TRUE(secondsShown);
        EXPECT_TRUE(timeLeftShown);
    }
}

// The track gain a copy's tags give, in dB against -18 LUFS (Opus: R128, against -23 LUFS,
// in 1/256 dB); NAN without one.
double trackGain(const Decoded& copy) {
    // Adding 5 moves the reference from -23 to -18 LUFS. Sound at -21 LUFS needs -2 dB to reach
    // -23, stored as -512; -512 / 256 + 5 gives 3 dB, the same as -18 - (-21).
    if (copy.tags.count("r128_track_gain"))
        return std::atof(copy.tags.at("r128_track_gain").c_str()) / 256.0 + 5.0;
    // atof stops at the first character that is not part of the number, so a unit such as "dB"
    // after it does no harm.
    if (copy.tags.count("replaygain_track_gain"))
        return std::atof(copy.tags.at("replaygain_track_gain").c_str());
    // No comparison with NAN holds, so a copy without the tag fails EXPECT_NEAR instead of passing
    // as a gain of 0.
    return NAN;
}

TEST(SoundCopy, ReplayGainTagsGoIntoEveryCopyWhoseContainerHoldsThem) {
    const fixture::TempFolder folder;
    const struct {
        const char* source;
        const char* codecOptions;
    } cases[] = {
        {"song.flac", "-c:a flac"},      {"song.opus", "-c:a libopus"},
        {"song.m4a", "-c:a aac"},        {"song.mka", "-c:a pcm_s16le"},
        {"song.mp3", "-c:a libmp3lame"}, {"song.ogg", "-c:a libvorbis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = folder.file(c.source);
        ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=f=1000:d=3:r=48000 -ac 2 " +
                                       std::string(c.codecOptions) + " '" + source + "'"));
        // The expected gain comes from ffmpeg's measurement of the source, independent of the
        // engine's own.
        const fixture::ReferenceLoudness level = fixture::ffmpegLoudness(source);
        ASSERT_TRUE(level.ok);
        AVConvert engine;
        copyRun(engine, {{source, folder.file(std::string("copy-") + c.source)}});
        engine.loudness.replayGain = true;
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded copy = fixture::decode(engine.outputNames[0]);
        EXPECT_NEAR(trackGain(copy), -18 - level.integrated, 0.1);
        // The gain is recorded in the tags and not applied: the decoded samples must equal the
        // source's exactly.
        EXPECT_EQ(copy.mono, fixture::decode(source).mono); // the sound as it was
    }

    // A merged copy is tagged as one track.
    const std::string a = folder.file("song.flac");
    const std::string quiet = folder.file("quiet.flac");
    // The quiet copy is made as 16-bit FLAC, like the first song, because a merge refuses FLAC
    // inputs of different bit depth.
    ASSERT_TRUE(fixture::runFfmpeg("-i '" + a + "' -af volume=-10dB -c:a flac -sample_fmt s16 '" +
                                   quiet + "'"));
    // The reference for the merge is the two songs joined by ffmpeg and measured as a whole. With
    // one half 10 dB quieter, the mean power is (1 + 0.1) / 2 = 0.55, about 2.6 dB below the loud
    // half, so a tag taken from the first input alone would miss the 0.1 dB tolerance by far.
    const std::string together = folder.file("together.flac");
    ASSERT_TRUE(fixture::runFfmpeg("-i '" + a + "' -i '" + quiet +
                                   "' -filter_complex concat=n=2:v=0:a=1 -c:a flac '" + together +
                                   "'"));
    AVConvert engine;
    copyRun(engine, {{a, folder.file("merged")}, {quiet, folder.file("q")}});
    engine.loudness.replayGain = true;
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
    EXPECT_NEAR(trackGain(fixture::decode(engine.outputNames[0])),
                -18 - fixture::ffmpegLoudness(together).integrated, 0.1);
}

} // namespace
