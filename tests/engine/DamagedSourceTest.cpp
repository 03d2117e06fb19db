// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged sources: a task keeps what decodes, as the ffmpeg command keeps it, and says how
// much of the source that was; a sound source says nothing.
#include "EngineRun.h"
#include "MediaFixture.h"
#include "SourceDamage.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using fixture::runFfmpeg;

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites `count` bytes from `offset` with noise of a fixed seed.
void overwriteWithNoise(const std::string& path, std::size_t offset, std::size_t count) {
    std::string bytes = readBytes(path);
    ASSERT_LE(offset + count, bytes.size()) << path;
    std::minstd_rand noise(20270104);
    for (std::size_t i = offset; i < offset + count; ++i)
        bytes[i] = static_cast<char>(noise() & 0xff);
    writeBytes(path, bytes);
}

void truncateTo(const std::string& path, std::size_t size) {
    writeBytes(path, readBytes(path).substr(0, size));
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
}

// A film of `seconds` whose damage ffmpeg reads past: one bit flipped every 499 bytes of its
// media data (its sound decodes with errors), and the index entry of its pictures' chunk 50
// (at 2 s) pointing 1 GiB further, past the end of the file.
std::string damagedFilm(const fixture::TempFolder& folder, double seconds) {
    const std::string path = folder.file("film.mp4");
    const std::string length = std::to_string(seconds);
    EXPECT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:rate=25:duration=" + length +
                          " -f lavfi -i sine=duration=" + length +
                          " -c:v mpeg4 -c:a aac -movflags +faststart '" + path + "'"));
    std::string bytes = readBytes(path);
    const std::size_t data = bytes.find("mdat");
    const std::size_t chunks = bytes.find("stco"); // the first track is the pictures'
    EXPECT_NE(data, std::string::npos);
    EXPECT_NE(chunks, std::string::npos);
    for (std::size_t at = data + 4 + 250; at < bytes.size(); at += 499)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    EXPECT_GT(bigEndian(bytes, chunks + 8), 50u); // the count of chunks
    const std::size_t entry = chunks + 12 + 50 * 4;
    bytes[entry] = static_cast<char>(bytes[entry] ^ 0x40);
    writeBytes(path, bytes);
    return path;
}

// The seconds of sound the ffmpeg command keeps of `path`'s audio.
double keptByFfmpeg(const fixture::TempFolder& folder, const std::string& path) {
    const std::string kept = folder.file("kept-by-ffmpeg.wav");
    std::remove(kept.c_str());
    EXPECT_TRUE(
        runFfmpeg("-loglevel quiet -i '" + path + "' -map 0:a:0 -c:a pcm_f32le '" + kept + "'"));
    return fixture::decode(kept).seconds();
}

struct TaskResult {
    std::uint8_t status = kTaskPending;
    SourceDamage damage;
    double outputSeconds = 0;
};

TaskResult convert(const TaskSpec& task, const Target& target, bool copy = false) {
    AVConvert engine;
    prepareRun(engine, {task}, target);
    engine.copySound = copy;
    engine.splitLongFiles = true;
    engine.cores = 4;
    runAndWait(engine, WorkerKind::Convert);
    return {engine.taskStatus[0], engine.taskDamage[0],
            fixture::decode(engine.outputNames[0]).seconds()};
}

} // namespace

TEST(DamagedSource, CompletesWithWhatDecodesAndSaysHowMuchThatWas) {
    fixture::TempFolder folder;
    // An MP3 whose bytes after the first 0.3 s are mostly noise.
    const std::string mp3 =
        fixture::tone(folder, "noisy.mp3", 3, 44100, 1, "-c:a libmp3lame -b:a 128k");
    overwriteWithNoise(mp3, 5000, 40000);
    // Two minutes of FLAC with 8 KB of noise in the middle: the parser passes over the frames
    // it hit as junk (0.7 s of sound, under 1% of the file), with no error of the decoder.
    const std::string junk = fixture::tone(folder, "junk.flac", 120, 44100, 1, "-c:a flac");
    overwriteWithNoise(junk, readBytes(junk).size() / 2, 8192);
    // A FLAC whose second half is gone: the header promises 10 s.
    const std::string cut = fixture::tone(folder, "cut.flac", 10, 44100, 1, "-c:a flac");
    truncateTo(cut, readBytes(cut).size() / 2);
    const std::string film = damagedFilm(folder, 4);
    const std::string clean = fixture::tone(folder, "clean.mp3", 3, 44100, 1, "-c:a libmp3lame");

    const Target wav{AV_CODEC_ID_PCM_S16LE, 0, 44100, 1};
    const Target flac{AV_CODEC_ID_FLAC, 0, 44100, 1};
    const Target mp3Target{AV_CODEC_ID_MP3, 128000, 44100, 1};
    struct Case {
        const char* what;
        TaskSpec task;
        Target target;
        bool copy;
        bool damaged;
        double expectedSeconds; // what the warning measures the decoded sound against
    };
    const Case cases[] = {
        {"noisy MP3", {mp3, folder.file("noisy.wav")}, wav, false, true, 3.03},
        {"junk in a FLAC", {junk, folder.file("junk.wav")}, wav, false, true, 120},
        // One long file encoded in parts on several cores.
        {"junk in a FLAC, split", {junk, folder.file("junk-split.flac")}, flac, false, true, 120},
        {"cut FLAC", {cut, folder.file("cut.wav")}, wav, false, true, 10},
        {"cut FLAC copied", {cut, folder.file("cut-copy")}, wav, true, true, 10},
        {"film", {film, folder.file("film.mp3")}, mp3Target, false, true, 4},
        {"clean MP3", {clean, folder.file("clean.wav")}, wav, false, false, 3.03},
        // A seek lands in the middle of a frame's bit reservoir.
        {"clean MP3 from 1 s", {clean, folder.file("clean-late.wav"), 1}, wav, false, false, 2.03},
        // A range past the end of the file is no promise of the file.
        {"clean MP3 to 00:00:06",
         {clean, folder.file("clean-long.wav"), 0, 6},
         wav,
         false,
         false,
         3.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaskResult run = convert(c.task, c.target, c.copy);
        ASSERT_EQ(run.status, kTaskCompleted);
        EXPECT_EQ(run.damage.damaged, c.damaged);
        EXPECT_NEAR(run.damage.expectedSeconds, c.expectedSeconds, 0.05);
        if (!c.damaged)
            continue;
        // What ffmpeg keeps is kept, and the warning says how much that is.
        const double kept = keptByFfmpeg(folder, c.task.input);
        EXPECT_LT(kept, c.expectedSeconds - 0.05);
        EXPECT_NEAR(run.outputSeconds, kept, 0.03);
        // A copy measures its packets, the last of which may not decode.
        EXPECT_NEAR(run.damage.decodedSeconds, kept, c.copy ? 0.15 : 0.05);
    }
}

TEST(DamagedSource, AStoppedTaskIsNotTakenForAShortSource) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "long.flac", 20, 44100, 1, "-c:a flac");
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("long.wav")}}, Target{AV_CODEC_ID_PCM_S16LE, 0});
    stopDuringTask(engine, WorkerKind::Convert, 0, 30);
    ASSERT_EQ(engine.taskStatus[0], kTaskStopped);
    EXPECT_FALSE(engine.taskDamage[0].damaged);
}

TEST(DamagedSource, TimestampsShowSoundMissingButNotTheirOwnRoughness) {
    // Frames of 1024 samples at 48 kHz (21.3 ms), their timestamps in `timeBase`.
    struct Case {
        const char* what;
        AVRational timeBase;
        std::vector<double> starts; // seconds; NAN: a frame without a timestamp
        bool damaged;
    };
    const double frame = 1024.0 / 48000;
    const auto steady = [&](int count, double from, double drift = 0) {
        std::vector<double> starts;
        for (int i = 0; i < count; ++i)
            starts.push_back(from + i * frame * (1 + drift));
        return starts;
    };
    std::vector<double> gap = steady(50, 0);
    for (double s : steady(50, 50 * frame + 0.3))
        gap.push_back(s);
    std::vector<double> restart = steady(50, 0);
    for (double s : steady(50, 0))
        restart.push_back(s);
    std::vector<double> untimed = steady(10, 0);
    for (int i = 0; i < 20; ++i)
        untimed.push_back(NAN);
    untimed.push_back(30 * frame + 1.0);
    const Case cases[] = {
        {"steady", {1, 48000}, steady(2000, 0), false},
        {"milliseconds", {1, 1000}, steady(2000, 0.5), false},
        {"a clock that drifts 0.05%", {1, 90000}, steady(20000, 0, 0.0005), false},
        {"a stream that starts again", {1, 48000}, restart, false},
        {"0.3 s missing", {1, 48000}, gap, true},
        {"missing after frames without a timestamp", {1, 48000}, untimed, true},
    };
    AVStream stream{};
    AVFrame* frameOf = av_frame_alloc();
    ASSERT_TRUE(frameOf);
    frameOf->sample_rate = 48000;
    frameOf->nb_samples = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stream.time_base = c.timeBase;
        DamageWatch watch;
        for (double start : c.starts) {
            frameOf->best_effort_timestamp =
                std::isnan(start) ? AV_NOPTS_VALUE : std::llround(start / av_q2d(c.timeBase));
            watch.frameDecoded(&stream, frameOf);
        }
        EXPECT_EQ(watch.verdict(1, HeaderLength{}, true).damaged, c.damaged);
    }
    av_frame_free(&frameOf);
}
