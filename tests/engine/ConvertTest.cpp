#include "EngineRun.h"
#include "MediaFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using fixture::Decoded;
using fixture::runFfmpeg;

namespace {

// One encoder frame of slack, in seconds, for encoders that pad their last frame.
double frameSlack(int codec, int rate) {
    return (codec == AV_CODEC_ID_MP3 ? 1152.0 : 2048.0) / rate;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Convert, EncodesToTheTargetFormat) {
    fixture::TempFolder folder;
    const struct {
        int inRate, inChannels;
        Target target;
        const char* extension;
        const char* codec;
        const char* container;
    } cases[] = {
        {44100, 2, {AV_CODEC_ID_MP3, 128000, 44100, 2}, ".mp3", "mp3float", "mp3"},
        {22050, 1, {AV_CODEC_ID_MP3, 192000, 44100, 2}, ".mp3", "mp3float", "mp3"},
        {48000, 2, {AV_CODEC_ID_MP3, 64000, 22050, 1}, ".mp3", "mp3float", "mp3"},
        {44100, 2, {AV_CODEC_ID_WMAV2, 128000, 44100, 2}, ".wma", "wmav2", "asf"},
        {32000, 1, {AV_CODEC_ID_WMAV1, 64000, 32000, 1}, ".wma", "wmav1", "asf"},
        {44100, 6, {AV_CODEC_ID_MP3, 128000, 48000, 2}, ".mp3", "mp3float", "mp3"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string input =
            fixture::tone(folder, "in" + std::to_string(n) + ".wav", 3.7, c.inRate, c.inChannels);
        const std::string output = folder.file("out" + std::to_string(n++) + c.extension);
        AVConvert engine;
        prepareRun(engine, {{input, output}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
        EXPECT_EQ(engine.currentTask, 1);
        EXPECT_EQ(engine.progressPercent, 100);
        const Decoded d = fixture::decode(output);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.codec, c.codec);
        EXPECT_EQ(d.container, c.container);
        EXPECT_EQ(d.sampleRate, c.target.sampleRate);
        EXPECT_EQ(d.channels, c.target.channels);
        EXPECT_NEAR(d.seconds(), 3.7, frameSlack(c.target.codec, c.target.sampleRate));
        EXPECT_GE(d.seconds(), 3.7 - 0.001); // the fraction after the last whole second is kept
        EXPECT_GT(d.peak(0.5, 3.0), 0.03f);  // not silent (mixing lowers the level)
    }
}

TEST(Convert, ShortFilesAndExplicitRangesKeepTheirLength) {
    fixture::TempFolder folder;
    const std::string shortInput = fixture::tone(folder, "short.wav", 0.4);
    const std::string input = fixture::tone(folder, "long.wav", 3.7);
    AVConvert engine;
    prepareRun(engine,
               {{shortInput, folder.file("short.mp3")},
                {input, folder.file("three.mp3"), 0, 3},
                {input, folder.file("empty.mp3"), 0, 0}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine.taskStatus[i], kTaskCompleted) << i;
    EXPECT_NEAR(fixture::decode(folder.file("short.mp3")).seconds(), 0.4, 0.001);
    EXPECT_NEAR(fixture::decode(folder.file("three.mp3")).seconds(), 3.0, 0.001);
    const Decoded empty = fixture::decode(folder.file("empty.mp3"));
    EXPECT_TRUE(empty.ok || fs::exists(folder.file("empty.mp3")));
    EXPECT_LT(empty.seconds(), 0.1);
}

TEST(Convert, ClipHoldsExactlyTheMarkedRange) {
    // The level steps up by 0.1 every second, so the level tells where audio came from.
    fixture::TempFolder folder;
    const std::string input = folder.file("steps.wav");
    ASSERT_TRUE(runFfmpeg(
        "-f lavfi -i \"aevalsrc=0.1*(1+floor(t))*sin(2*PI*440*t):s=44100:d=8\" '" + input + "'"));
    const struct {
        double start, duration;
        float firstLevel, lastLevel;
        int codec;
        const char* extension;
    } cases[] = {
        {3, 2, 0.4f, 0.5f, AV_CODEC_ID_MP3, ".mp3"},
        {0.5, 1, 0.1f, 0.2f, AV_CODEC_ID_MP3, ".mp3"},
        {6, 1.5, 0.7f, 0.8f, AV_CODEC_ID_WMAV2, ".wma"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string output = folder.file("clip" + std::to_string(n++) + c.extension);
        AVConvert engine;
        Target target;
        target.codec = c.codec;
        prepareRun(engine, {{input, output, c.start, c.duration}}, target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        EXPECT_EQ(engine.clipStart[0], 0); // the start is consumed
        const Decoded d = fixture::decode(output);
        if (c.codec == AV_CODEC_ID_MP3)
            EXPECT_NEAR(d.seconds(), c.duration, 0.002);
        else
            EXPECT_NEAR(d.seconds(), c.duration, frameSlack(c.codec, 44100));
        EXPECT_NEAR(d.peak(0.05, 0.4), c.firstLevel, 0.03);
        EXPECT_NEAR(d.peak(c.duration - 0.4, c.duration - 0.05), c.lastLevel, 0.03);
    }
}

TEST(Convert, TagsTravelBetweenMp3AndWma) {
    fixture::TempFolder folder;
    const std::string tags =
        "-metadata title='Night Drive' -metadata artist='The Testers' -metadata album='Fixtures' "
        "-metadata date=2024 -metadata track=7 -metadata genre=Ambient";
    const std::string mp3 =
        fixture::tone(folder, "tagged.mp3", 1, 44100, 2, "-c:a libmp3lame " + tags);
    const std::string wma = fixture::tone(folder, "tagged.wma", 1, 44100, 2, "-c:a wmav2 " + tags);
    const std::string flac = fixture::tone(folder, "tagged.flac", 1, 44100, 2, tags);
    Target toWma;
    toWma.codec = AV_CODEC_ID_WMAV2;
    const struct {
        std::string input, output;
        Target target;
    } cases[] = {{mp3, folder.file("from-mp3.wma"), toWma},
                 {wma, folder.file("from-wma.mp3"), Target{}},
                 {flac, folder.file("from-flac.mp3"), Target{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        AVConvert engine;
        prepareRun(engine, {{c.input, c.output}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        const Decoded d = fixture::decode(c.output);
        EXPECT_EQ(d.tags.count("title") ? d.tags.at("title") : "", "Night Drive");
        EXPECT_EQ(d.tags.count("artist") ? d.tags.at("artist") : "", "The Testers");
        EXPECT_EQ(d.tags.count("album") ? d.tags.at("album") : "", "Fixtures");
        EXPECT_EQ(d.tags.count("genre") ? d.tags.at("genre") : "", "Ambient");
        EXPECT_EQ(d.tags.count("track") ? d.tags.at("track") : "", "7");
    }
}

TEST(Convert, InputNamesAreAlwaysLocalFiles) {
    // A colon in a relative file name is not a protocol, and protocol texts are not
    // followed: no concatenation, no network.
    fixture::TempFolder folder;
    const std::string odd = fixture::tone(folder, "track:01.wav", 1);
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    AVConvert engine;
    prepareRun(engine,
               {{"track:01.wav", folder.file("track.mp3")},
                {"http://127.0.0.1:9/remote.wav", folder.file("remote.mp3")},
                {"concat:" + odd + "|" + odd, folder.file("joined.mp3")}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    engine.probePath = "track:01.wav";
    const int probed = engine.probe();
    fs::current_path(previous);
    EXPECT_EQ(probed, kProbeOk);
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[1], kTaskFailed);
    EXPECT_EQ(engine.taskStatus[2], kTaskFailed);
    EXPECT_FALSE(fs::exists(folder.file("joined.mp3")));
    EXPECT_NEAR(fixture::decode(folder.file("track.mp3")).seconds(), 1.0, 0.001);
}

TEST(Convert, ExistingFilesAreNeverOverwritten) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "song.wav", 1);
    std::ofstream(folder.file("song.mp3")) << "mine";
    std::ofstream(folder.file("song(0).mp3")) << "mine too";
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("song.mp3")}, {input, folder.file("song.mp3")}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.outputNames[0], folder.file("song(1).mp3"));
    EXPECT_EQ(engine.outputNames[1], folder.file("song(2).mp3"));
    EXPECT_EQ(readAll(folder.file("song.mp3")), "mine");
    EXPECT_EQ(readAll(folder.file("song(0).mp3")), "mine too");
    EXPECT_NEAR(fixture::decode(engine.outputNames[1]).seconds(), 1.0, 0.001);
}

TEST(Convert, FailedTasksLeaveNoFile) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "ok.wav", 1);
    const std::string videoOnly = folder.file("silent.mkv");
    ASSERT_TRUE(
        runFfmpeg("-f lavfi -i testsrc=size=64x64:duration=1 -c:v mpeg4 '" + videoOnly + "'"));
    const std::string text = folder.file("notes.txt");
    std::ofstream(text) << "not media";
    AVConvert engine;
    prepareRun(engine,
               {{input, folder.file("first.mp3")},
                {"", ""},
                {videoOnly, folder.file("silent.mp3")},
                {text, folder.file("notes.mp3")},
                {folder.file("missing.wav"), folder.file("missing.mp3")},
                {input, folder.file("noformat.zzz")},
                {input, folder.file("pastend.mp3"), 5, 2},
                {input, folder.file("last.mp3")}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    const std::uint8_t expected[] = {kTaskCompleted, kTaskFailed, kTaskFailed, kTaskFailed,
                                     kTaskFailed,    kTaskFailed, kTaskFailed, kTaskCompleted};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(engine.taskStatus[i], expected[i]) << i;
    EXPECT_EQ(engine.currentTask, 8);
    for (const char* name :
         {"silent.mp3", "notes.mp3", "missing.mp3", "noformat.zzz", "pastend.mp3"})
        EXPECT_FALSE(fs::exists(folder.file(name))) << name;

    // An encoder other than MP3 and WMA fails every task, leaving nothing.
    Target aac;
    aac.codec = AV_CODEC_ID_AAC;
    prepareRun(engine, {{input, folder.file("aac.mp3")}}, aac);
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
    EXPECT_FALSE(fs::exists(folder.file("aac.mp3")));
}

TEST(Convert, StopInTheSecondOfThreeTasksKeepsAFinalisedPartialFile) {
    fixture::TempFolder folder;
    const std::string shortInput = fixture::tone(folder, "a.wav", 1);
    const std::string longInput = fixture::tone(folder, "b.wav", 120);
    AVConvert engine;
    prepareRun(engine,
               {{shortInput, folder.file("a.mp3")},
                {longInput, folder.file("b.mp3")},
                {shortInput, folder.file("c.mp3")}},
               Target{});
    stopDuringTask(engine, WorkerKind::Convert, 1, 5);
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[1], kTaskPending);
    EXPECT_EQ(engine.taskStatus[2], kTaskPending);
    EXPECT_EQ(engine.currentTask, 2);
    const Decoded partial = fixture::decode(folder.file("b.mp3"));
    ASSERT_TRUE(partial.ok);
    EXPECT_GT(partial.seconds(), 5.0);
    EXPECT_LT(partial.seconds(), 119.0);
    EXPECT_FALSE(fs::exists(folder.file("c.mp3")));
}

TEST(Convert, ProgressRisesToOneHundredForAWholeFileTask) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "p.wav", 30);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("p.mp3")}}, Target{});
    engine.startWorker(WorkerKind::Convert);
    int last = -1;
    bool sawMiddle = false;
    bool decreased = false;
    while (engine.workerRunning()) {
        const int now = engine.progressPercent;
        if (now >= 0) {
            decreased = decreased || now < last;
            sawMiddle = sawMiddle || (now > 10 && now < 90);
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.waitForWorker();
    EXPECT_FALSE(decreased);
    EXPECT_TRUE(sawMiddle);
    EXPECT_EQ(engine.progressPercent, 100);
}
