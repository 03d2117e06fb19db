// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineErrors.h"
#include "EngineRun.h"
#include "MediaFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using fixture::Decoded;

namespace {

// The quietest 20 ms window between `from` and `to` seconds: a gap shows as ~0.
float quietestWindow(const Decoded& d, double from, double to) {
    // Starts at full scale. If the range is shorter than one window the loop never runs and 1
    // comes back, which would pass as "no gap".
    float quietest = 1;
    // The windows overlap, moving on by 5 ms, so any gap of 25 ms or more covers at least one
    // window completely, wherever it starts.
    for (double t = from; t + 0.02 <= to; t += 0.005)
        quietest = std::min(quietest, d.peak(t, t + 0.02));
    return quietest;
}

// The folder has to stay the first member: members are initialised in the order they are declared,
// and the three files are written into it. The inputs differ in sample rate and partly in
// channels, so a merge must convert them to one format, and only the first two have a title.
struct Inputs {
    fixture::TempFolder folder;
    std::string a = fixture::tone(folder, "a.wav", 2.0, 22050, 1, "-metadata title=First");
    std::string b = fixture::tone(folder, "b.wav", 3.0, 48000, 2, "-metadata title=Second");
    std::string c = fixture::tone(folder, "c.wav", 1.5, 44100, 2);
};

} // namespace

TEST(Merge, JoinsInputsOfDifferentFormatsWithoutGaps) {
    Inputs in;
    const struct {
        Target target;
        const char* extension;
        const char* codec;
        // Allowed error of the length in seconds: 2 ms for MP3, and for WMA one block of 2048
        // samples, 64 ms at 32 kHz.
        double slack;
    } cases[] = {{{AV_CODEC_ID_MP3, 128000, 44100, 2}, ".mp3", "mp3float", 0.002},
                 {{AV_CODEC_ID_WMAV2, 128000, 32000, 1}, ".wma", "wmav2", 2048.0 / 32000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string first = in.folder.file(std::string("a") + c.extension);
        AVConvert engine;
        // Each input's marked range, the last one whole: 1 + 1 + 1.5 seconds.
        prepareRun(engine,
                   {{in.a, first, 0.5, 1.5},
                    {in.b, in.folder.file(std::string("b") + c.extension), 1, 2},
                    {in.c, in.folder.file(std::string("c") + c.extension)}},
                   c.target);
        runAndWait(engine, WorkerKind::Merge);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(engine.taskStatus[i], kTaskCompleted) << i;
        // After the last task the index stands one past it, so three tasks end at 3.
        EXPECT_EQ(engine.currentTask, 3);
        EXPECT_EQ(engine.progressPercent, 100);
        EXPECT_EQ(engine.outputNames[0], first);
        // The output names of the later tasks are not used: a merge writes under one name only.
        EXPECT_FALSE(fs::exists(in.folder.file(std::string("b") + c.extension)));
        const Decoded d = fixture::decode(first);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.codec, c.codec);
        EXPECT_EQ(d.sampleRate, c.target.sampleRate);
        EXPECT_EQ(d.channels, c.target.channels);
        EXPECT_NEAR(d.seconds(), 3.5, c.slack);
        // The joins lie at 1 s and 2 s, well inside the searched range. The first and last 0.1 s
        // are left out because the sound's own edges may be quiet.
        EXPECT_GT(quietestWindow(d, 0.1, 3.4), 0.03f);
        // The title comes from the first input although the second has one too. The count test
        // keeps at() from throwing when there is no title.
        EXPECT_EQ(d.tags.count("title") ? d.tags.at("title") : "", "First");
    }
}

TEST(Merge, UncheckedRowsAndExistingNames) {
    Inputs in;
    std::ofstream(in.folder.file("b.mp3")) << "keep me";
    std::ofstream(in.folder.file("a.mp3")) << "keep me too";
    {
        // The first row is unchecked: the first task to convert creates and names the file.
        AVConvert engine;
        // An unchecked row is a task with empty names. It keeps its place, so the indices of the
        // other tasks still match their rows, and it ends as failed.
        prepareRun(engine,
                   {{"", ""}, {in.b, in.folder.file("b.mp3")}, {in.c, in.folder.file("c.mp3")}},
                   Target{});
        runAndWait(engine, WorkerKind::Merge);
        EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
        EXPECT_EQ(engine.taskStatus[1], kTaskCompleted);
        EXPECT_EQ(engine.taskStatus[2], kTaskCompleted);
        // b.mp3 already exists, so the merged file gets a numbered name beside it.
        EXPECT_EQ(engine.outputNames[1], in.folder.file("b(0).mp3"));
        EXPECT_EQ(engine.mergedTask, 1);
        // The two inputs that were merged last 3 + 1.5 seconds.
        EXPECT_NEAR(fixture::decode(in.folder.file("b(0).mp3")).seconds(), 4.5, 0.002);
    }
    {
        // The last row is unchecked: the merged file is still finalised.
        AVConvert engine;
        prepareRun(engine,
                   {{in.a, in.folder.file("a.mp3")}, {in.c, in.folder.file("c.mp3")}, {"", ""}},
                   Target{});
        runAndWait(engine, WorkerKind::Merge);
        EXPECT_EQ(engine.taskStatus[2], kTaskFailed);
        EXPECT_EQ(engine.currentTask, 3);
        EXPECT_EQ(engine.outputNames[0], in.folder.file("a(0).mp3"));
        EXPECT_NEAR(fixture::decode(in.folder.file("a(0).mp3")).seconds(), 3.5, 0.002);
    }
    // Reads the old file back: the numbered name must have left its content alone.
    std::ifstream kept(in.folder.file("b.mp3"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "keep me");
}

TEST(Merge, ProgressRisesOnceOverTheWholeMerge) {
    fixture::TempFolder folder;
    const std::string a = fixture::tone(folder, "a.wav", 20);
    const std::string b = fixture::tone(folder, "b.wav", 40);
    AVConvert engine;
    // 20 seconds of each: the whole first file, the range 10..30 of the second.
    prepareRun(engine, {{a, folder.file("m.mp3")}, {b, folder.file("n.mp3"), 10, 30}}, Target{});
    // Runs in the background while the loop below samples its progress.
    engine.startWorker(WorkerKind::Merge);
    int last = -1;
    bool decreased = false;
    int firstHighest = -1;  // while the first input is merged
    int secondLowest = 101; // while the second input is merged
    while (engine.workerRunning()) {
        const int task = engine.currentTask;
        const int now = engine.progressPercent;
        if (now >= 0) {
            // A single fall is remembered to the end. As last starts at -1, the first value seen
            // can never count as one.
            decreased = decreased || now < last;
            last = now;
            // Held by every look, however late this thread looks: the second input starts
            // half-way through. A look during which the task changed belongs to neither.
            if (engine.currentTask == task && task == 0)
                firstHighest = std::max(firstHighest, now);
            if (engine.currentTask == task && task == 1)
                secondLowest = std::min(secondLowest, now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.waitForWorker();
    EXPECT_FALSE(decreased);
    // If no look fell within an input, its start value of -1 or 101 passes these two checks, so
    // they alone do not prove where the halves meet.
    EXPECT_LE(firstHighest, 55);
    EXPECT_GE(secondLowest, 45);
    // Where the first input ended, whether or not a look fell near it.
    EXPECT_GE(engine.taskProgress[0], 45);
    // This value counts the whole merge, not the task's own input: the first file is 20 of 40
    // seconds, so it ends near 50 and not at 100.
    EXPECT_LE(engine.taskProgress[0], 55);
    EXPECT_EQ(engine.progressPercent, 100);
    EXPECT_NEAR(fixture::decode(folder.file("m.mp3")).seconds(), 40, 0.002);
}

// Encoded or copied, a stop finalises the merged file under its partial name; the copy's
// stop lands by the percent it reports as it goes.
TEST(Merge, StopFinalisesTheMergedFile) {
    fixture::TempFolder folder;
    const std::string a = fixture::tone(folder, "a.wav", 2);
    const std::string b = fixture::tone(folder, "b.wav", 120);
    const struct {
        const char* name;
        bool copy;
        const char* extension; // of the outputs' start names
        const char* merged;    // of the merged file
    } cases[] = {{"encoded", false, ".mp3", ".mp3"}, {"copied", true, "", ".mka"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string m = folder.file(std::string(c.name) + "-m");
        AVConvert engine;
        prepareRun(engine,
                   {{a, m + c.extension},
                    {b, folder.file(std::string("n") + c.extension)},
                    {a, folder.file(std::string("o") + c.extension)}},
                   Target{});
        engine.copySound = c.copy;
        stopDuringTask(engine, WorkerKind::Merge, 1, 10);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
        EXPECT_EQ(engine.taskStatus[1], kTaskStopped);
        EXPECT_EQ(engine.taskStatus[2], kTaskPending);
        EXPECT_EQ(engine.currentTask, 2);
        ASSERT_EQ(engine.mergedTask, 0);
        EXPECT_EQ(engine.outputNames[0], m + ".partial" + c.merged);
        EXPECT_FALSE(fs::exists(m + c.merged));
        const Decoded d = fixture::decode(m + ".partial" + c.merged);
        ASSERT_TRUE(d.ok);
        EXPECT_GT(d.seconds(), 10);
        EXPECT_LT(d.seconds(), 100);
    }
}

TEST(Merge, StopDuringTheFirstInputKeepsTheFinalisedPartialFile) {
    fixture::TempFolder folder;
    const std::string a = fixture::tone(folder, "a.wav", 120);
    const std::string b = fixture::tone(folder, "b.wav", 2);
    AVConvert engine;
    prepareRun(engine, {{a, folder.file("m.mp3")}, {b, folder.file("n.mp3")}}, Target{});
    stopDuringTask(engine, WorkerKind::Merge, 0, 5);
    EXPECT_EQ(engine.taskStatus[0], kTaskStopped);
    EXPECT_EQ(engine.taskStatus[1], kTaskPending);
    EXPECT_EQ(engine.currentTask, 1);
    EXPECT_FALSE(fs::exists(folder.file("m.mp3")));
    const Decoded d = fixture::decode(folder.file("m.partial.mp3"));
    ASSERT_TRUE(d.ok);
    EXPECT_GT(d.seconds(), 5);
    EXPECT_LT(d.seconds(), 119);
}

TEST(Merge, AnInputWhoseAudioGivesNoSoundFailsAndAddsNothing) {
    Inputs in;
    // A Matroska file with a Vorbis track that holds no packets.
    const std::string silent = in.folder.file("silent.mkv");
    // atrim with end_sample=0 lets no audio sample through, so the Vorbis track is declared but
    // stays empty. The test picture gives the file some content.
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i testsrc=size=16x16:rate=5:duration=0.5 -f lavfi -i sine=duration=0.5 "
        "-filter_complex [1]atrim=end_sample=0[a] -map 0 -map [a] -c:v mpeg4 -c:a libvorbis " +
        silent));
    {
        AVConvert engine;
        prepareRun(engine,
                   {{silent, in.folder.file("silent.mp3")}, {silent, in.folder.file("x.mp3")}},
                   Target{});
        runAndWait(engine, WorkerKind::Merge);
        EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
        EXPECT_EQ(engine.taskStatus[1], kTaskFailed);
        // No range was set: the stream itself gave no sound.
        EXPECT_EQ(engine.taskError[0], kErrorNoAudioDecoded);
        // With no sound from either input, no output file may be left behind, and no task counts
        // as the one that made it.
        EXPECT_FALSE(fs::exists(in.folder.file("silent.mp3")));
        EXPECT_EQ(engine.mergedTask, -1);
    }
    {
        // Beside an input with sound, the merged file holds just that sound.
        AVConvert engine;
        prepareRun(engine, {{silent, in.folder.file("first.mp3")}, {in.c, in.folder.file("c.mp3")}},
                   Target{});
        runAndWait(engine, WorkerKind::Merge);
        EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
        EXPECT_EQ(engine.taskStatus[1], kTaskCompleted);
        // The file is found under the first task's name although that task failed. An unchecked
        // first row differs: there the next task names the file.
        const Decoded d = fixture::decode(engine.outputNames[0]);
        ASSERT_TRUE(d.ok);
        EXPECT_NEAR(d.seconds(), 1.5, 0.002);
    }
}
