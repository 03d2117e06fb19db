// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineErrors.h"
#include "EngineRun.h"
#include "MediaFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using fixture::Decoded;
using fixture::runFfmpeg;

namespace {

// A 1 kHz tone that jumps from a low to a high level at `step` seconds, so the sample
// where the jump lands tells exactly where a clip started.
std::string stepExpression(double step) {
    return "aevalsrc=(0.1+0.8*gte(t\\," + std::to_string(step) + "))*sin(2*PI*1000*t):s=44100";
}

// The first sample at the high level, -1 when there is none.
std::int64_t onset(const Decoded& d) {
    for (std::size_t i = 0; i < d.mono.size(); ++i)
        if (std::fabs(d.mono[i]) > 0.5f)
            return static_cast<std::int64_t>(i);
    return -1;
}

} // namespace

TEST(Clip, StartsOnTheExactSampleOfLossyInputs) {
    // Lossy inputs seek to a frame before the start; the samples up to the start are
    // dropped one by one, so the jump lands where it belongs.
    fixture::TempFolder folder;
    const struct {
        const char* name;
        const char* codec;
    } inputs[] = {{"step.mp3", "-c:a libmp3lame -b:a 192k"},
                  {"step.m4a", "-c:a aac -b:a 192k"},
                  {"step.flac", "-c:a flac"},
                  {"step.ogg", "-c:a libvorbis"}};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.name);
        const std::string input = folder.file(in.name);
        ASSERT_TRUE(runFfmpeg("-f lavfi -i \"" + stepExpression(2.5) + ":d=5\" " + in.codec + " '" +
                              input + "'"));
        const std::int64_t inputOnset = onset(fixture::decode(input));
        ASSERT_GT(inputOnset, 0);
        const std::string output = folder.file(std::string(in.name) + ".mp3");
        AVConvert engine;
        prepareRun(engine, {{input, output, 2.0, 3.5}}, Target{});
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        const Decoded d = fixture::decode(output);
        EXPECT_EQ(d.samples, 66150); // 1.5 s exactly
        EXPECT_NEAR(onset(d), inputOnset - 2 * 44100, 2);
    }
}

TEST(Clip, StartIsMovieTimeWhenTheSoundStartsLate) {
    // The sound of this video starts 1.5 s after its picture; a clip from 00:00:03 starts
    // at 3 s of the film (what the preview shows), 1.5 s into the sound.
    fixture::TempFolder folder;
    const std::string input = folder.file("late.mp4");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:rate=10:duration=8 -itsoffset 1.5 -f "
                          "lavfi -i \"" +
                          stepExpression(2.5) + ":d=6\" -map 0:v -map 1:a -c:v mpeg4 -c:a aac '" +
                          input + "'"));
    const std::string output = folder.file("late.mp3");
    AVConvert engine;
    prepareRun(engine, {{input, output, 3.0, 5.0}}, Target{});
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    // The jump is at 2.5 s of the sound, about 4.0 s of the film (the muxer moves the
    // sound a little for the encoder's priming): where the ffmpeg command's clip has it.
    const std::string reference = folder.file("reference.wav");
    ASSERT_TRUE(runFfmpeg("-ss 3 -i '" + input + "' -t 2 -vn '" + reference + "'"));
    const std::int64_t expected = onset(fixture::decode(reference));
    ASSERT_NEAR(expected, 44100, 100);
    const Decoded d = fixture::decode(output);
    EXPECT_EQ(d.samples, 88200);
    EXPECT_NEAR(onset(d), expected, 2);
}

TEST(Clip, ARangeBeforeLateSoundHoldsOnlyTheSoundInsideIt) {
    // The sound of these films starts at 2 s, its level rising by 0.1 every second of the
    // sound. A clip 00:00:00 to 00:00:03 holds the one second of sound inside it (2 s to
    // 3 s of the film, the lowest level), nothing from after the range; a clip that ends
    // before the sound begins holds none and fails.
    fixture::TempFolder folder;
    const struct {
        const char* name;
        const char* audioCodec;
    } films[] = {{"late.mp4", "aac"}, {"late.mkv", "libmp3lame"}, {"late.ts", "mp2"}};
    for (const auto& film : films) {
        SCOPED_TRACE(film.name);
        const std::string input = folder.file(film.name);
        ASSERT_TRUE(
            runFfmpeg("-f lavfi -i testsrc=size=32x32:rate=10:duration=10 -itsoffset 2 -f lavfi -i "
                      "\"aevalsrc=0.1*(1+floor(t))*sin(2*PI*440*t):s=44100:d=8\" -map 0:v -map 1:a "
                      "-c:v mpeg4 -c:a " +
                      std::string(film.audioCodec) + " '" + input + "'"));
        const std::string output = folder.file(std::string(film.name) + ".mp3");
        const std::string before = folder.file(std::string(film.name) + "-before.mp3");
        AVConvert engine;
        prepareRun(engine, {{input, output, 0, 3}, {input, before, 0, 1.5}}, Target{});
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        const Decoded d = fixture::decode(output);
        // The containers move the sound by up to an encoder frame for its priming.
        EXPECT_NEAR(d.seconds(), 1.0, 0.06);
        EXPECT_NEAR(d.peak(0.1, d.seconds() - 0.05), 0.1f, 0.03f);
        EXPECT_EQ(engine.taskStatus[1], kTaskFailed);
        EXPECT_EQ(engine.taskError[1], kErrorNothingInRange);
        EXPECT_FALSE(std::filesystem::exists(before));
    }
}
