// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineErrors.h"
#include "EngineRun.h"
#include "MediaFixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using fixture::Decoded;
using fixture::runFfmpeg;

namespace {

// One encoder frame of slack, in seconds, for encoders that pad their last frame.
double frameSlack(int codec, int rate) {
    // The two frame lengths are in samples: 1152 for MP3, 2048 for the other codecs these tests
    // use. Divided by the rate they become seconds, so WMA at 44100 Hz is allowed 2048 / 44100,
    // about 0.046 s, and at 32000 Hz 0.064 s.
    return (codec == AV_CODEC_ID_MP3 ? 1152.0 : 2048.0) / rate;
}

// The length the container's header gives, in seconds (-1 when unknown).
double containerSeconds(const std::string& path) {
    // Starting from null lets avformat_open_input allocate the context. It frees that context
    // itself when it fails, so the early return has nothing to close.
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    double seconds = -1;
    // The duration is in microseconds (AV_TIME_BASE units), hence the division by 1e6. An unknown
    // duration is a negative value, so the test for more than zero leaves the result at -1.
    if (avformat_find_stream_info(input, nullptr) >= 0 && input->duration > 0)
        seconds = input->duration / 1e6;
    avformat_close_input(&input);
    return seconds;
}

// A WAV of a second of 16-bit silence with more channels than the resampler takes (64).
std::string wavWithChannels(const fixture::TempFolder& folder, int channels) {
    // The channel count is part of the name, so files with different counts can share one folder.
    const std::string path = folder.file("channels" + std::to_string(channels) + ".wav");
    const std::uint32_t rate = 8000;
    // Two bytes per sample and one second of sound: 65 channels at 8000 Hz give 1,040,000 bytes.
    // The same number fills both size fields of the header and sets the length of the data.
    const std::uint32_t bytes = rate * channels * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest byte first, the order WAV headers need on any host: put(65, 2) writes
    // 0x41, then 0x00.
    const auto put = [&out](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.put(static_cast<char>(value >> (8 * i)));
    };
    out << "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk
    // with its header, 8 of the data chunk's header, which makes 36, and then the samples.
    put(36 + bytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, followed by the bytes of one sample across all channels. Both must agree
    // with the rate, the channels and the 16 bits written around them; for 65 channels they are
    // 1,040,000 and 130.
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    out << "data";
    put(bytes, 4);
    out << std::string(bytes, '\0');
    return path;
}

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, which differs from the marker texts the callers compare with.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `compressed` (an MP3 or AC-3 file's frames) under a WAV header that calls them 16-bit PCM,
// as some tools write them: only the samples themselves tell what they are.
std::string underPcmTag(const fixture::TempFolder& folder, const std::string& compressed,
                        const std::string& name) {
    std::string frames = readAll(compressed);
    if (frames.compare(0, 3, "ID3") == 0) {
        const auto byte = [&](int i) { return std::uint32_t(std::uint8_t(frames[i]) & 0x7f); };
        frames.erase(0, 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)));
    }
    const std::string path = folder.file(name);
    std::ofstream out(path, std::ios::binary);
    const auto put = [&out](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.put(static_cast<char>(value >> (8 * i)));
    };
    out << "RIFF";
    put(36 + std::uint32_t(frames.size()), 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(2, 2);
    put(44100, 4);
    put(44100 * 4, 4);
    put(4, 2);
    put(16, 2);
    out << "data";
    put(std::uint32_t(frames.size()), 4);
    out << frames;
    return path;
}

} // namespace

// Each case makes its own tone and converts it with a fresh engine. Together the cases raise,
// lower and keep the sample rate, and go from one channel to two, from two to one and from six to
// two, so both resampling and mixing are covered for the MP3 and WMA encoders.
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
        // The counter rises only here, after the input's name has used it, so both files of a case
        // carry the same number and no case meets the output of an earlier one.
        const std::string output = folder.file("out" + std::to_string(n++) + c.extension);
        AVConvert engine;
        prepareRun(engine, {{input, output}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
        // After the run currentTask stands one past the last task, so a run of one task ends at 1.
        EXPECT_EQ(engine.currentTask, 1);
        EXPECT_EQ(engine.progressPercent, 100);
        const Decoded d = fixture::decode(output);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.codec, c.codec);
        EXPECT_EQ(d.container, c.container);
        EXPECT_EQ(d.sampleRate, c.target.sampleRate);
        EXPECT_EQ(d.channels, c.target.channels);
        // MP3 is held to the exact sample count: 3.7 s at 22050 Hz must decode to 81585 samples,
        // at 44100 Hz to 163170. The WMA cases are checked in seconds, with room for a padded last
        // frame.
        if (c.target.codec == AV_CODEC_ID_MP3) {
            // Every sample goes in and comes out: nothing lost in the resampler's delay.
            EXPECT_EQ(d.samples, std::llround(3.7 * c.target.sampleRate));
        } else {
            EXPECT_NEAR(d.seconds(), 3.7, frameSlack(c.target.codec, c.target.sampleRate));
            // The check above would also accept a file one frame too short. This one allows only a
            // millisecond less than 3.7 s, so the slack is left for padding at the end and not for
            // lost sound.
            EXPECT_GE(d.seconds(), 3.7 - 0.001); // the fraction after the last second is kept
            // The header's length follows the packets' times in the stream's time base.
            EXPECT_NEAR(containerSeconds(output), d.seconds(), 0.1);
        }
        EXPECT_GT(d.peak(0.5, 3.0), 0.03f); // not silent (mixing lowers the level)
    }
}

// One run holds a file shorter than a second without a range, a range that starts at zero, and a
// range of no length, so the handling of one task's range is also seen not to leak into the next.
TEST(Convert, ShortFilesAndExplicitRangesKeepTheirLength) {
    fixture::TempFolder folder;
    const std::string shortInput = fixture::tone(folder, "short.wav", 0.4);
    const std::string input = fixture::tone(folder, "long.wav", 3.7);
    AVConvert engine;
    prepareRun(engine,
               {{shortInput, folder.file("short.mp3")},
                {input, folder.file("three.mp3"), 0, 3},
                {input, folder.file("empty.mp3"), 2, 2}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    // Only the first two tasks are expected to complete; the third, with its empty range, is
    // checked by itself below.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(engine.taskStatus[i], kTaskCompleted) << i;
    EXPECT_NEAR(fixture::decode(folder.file("short.mp3")).seconds(), 0.4, 0.001);
    EXPECT_NEAR(fixture::decode(folder.file("three.mp3")).seconds(), 3.0, 0.001);
    // An empty range (begin and end at one moment) holds no sound: it fails, leaving no file.
    EXPECT_EQ(engine.taskStatus[2], kTaskFailed);
    EXPECT_EQ(engine.taskError[2], kErrorNothingInRange);
    EXPECT_FALSE(fs::exists(folder.file("empty.mp3")));
    // A failed task is left out of this count: three tasks ran and two completed.
    EXPECT_EQ(engine.completedTasks, 2);
}

// The output's own loudness shows which part of the input it holds. A clip of the right length
// taken from the wrong place would pass a check of the length but not the checks of the levels.
TEST(Convert, ClipHoldsExactlyTheMarkedRange) {
    // The level steps up by 0.1 every second, so the level tells where audio came from.
    fixture::TempFolder folder;
    const std::string input = folder.file("steps.wav");
    // With floor(t) the amplitude is 0.1 in the first second and 0.8 in the eighth. The sound from
    // 3 s to 4 s therefore peaks at 0.4, and a start that is a second off shows as a difference of
    // 0.1, well above the tolerance of 0.03.
    ASSERT_TRUE(runFfmpeg(
        "-f lavfi -i \"aevalsrc=0.1*(1+floor(t))*sin(2*PI*440*t):s=44100:d=8\" '" + input + "'"));
    // The levels follow from the start and the length. The clip from 0.5 s to 1.5 s holds half a
    // second at 0.1 and half a second at 0.2; the one from 6 s to 7.5 s begins at 0.7 and ends at
    // 0.8.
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
        // A task takes the end of its range, not its length, so the duration is added to the
        // start: 6 and 1.5 become the range 6 to 7.5.
        prepareRun(engine, {{input, output, c.start, c.start + c.duration}}, target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        EXPECT_EQ(engine.clipStart[0], 0); // the start is consumed
        const Decoded d = fixture::decode(output);
        if (c.codec == AV_CODEC_ID_MP3)
            EXPECT_NEAR(d.seconds(), c.duration, 0.002);
        else
            EXPECT_NEAR(d.seconds(), c.duration, frameSlack(c.codec, 44100));
        // The windows stay 0.05 s away from the clip's edges and clear of the step between two
        // levels. In the clip from 0.5 s the step comes at 0.5 s of the output, while the first
        // window ends at 0.4 and the last begins at 0.6.
        EXPECT_NEAR(d.peak(0.05, 0.4), c.firstLevel, 0.03);
        EXPECT_NEAR(d.peak(c.duration - 0.4, c.duration - 0.05), c.lastLevel, 0.03);
    }
}

// MP3, WMA and FLAC store tags under different names and in different structures. Reading them
// back from the converted file by the common names shows that they were translated and not just
// copied.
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
        // Looking with count first turns a missing tag into a failed comparison with a readable
        // message; at alone would throw and end the test before the other tags are checked.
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
    // The file is made through its full path, and the task below names it relative to the folder.
    // Only the relative form begins with "track:", which could be taken for a protocol.
    const std::string odd = fixture::tone(folder, "track:01.wav", 1);
    const fs::path previous = fs::current_path();
    // The relative name resolves only from inside this folder. The working directory belongs to
    // the whole process, so it stays changed until both the run and the probe are over and is then
    // put back for the tests that follow.
    fs::current_path(folder.path());
    AVConvert engine;
    prepareRun(engine,
               {{"track:01.wav", folder.file("track.mp3")},
                {"http://127.0.0.1:9/remote.wav", folder.file("remote.mp3")},
                {"concat:" + odd + "|" + odd, folder.file("joined.mp3")}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    // The probe opens its input apart from the conversion, so the same name is tried there too.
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

// Both tasks ask for song.mp3, which is taken, as is song(0).mp3. The first task therefore writes
// song(1).mp3, and the second, finding that one taken as well, writes song(2).mp3. The names
// really used are read back from outputNames.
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
    // The text put there before the run must still be in both files; a check that they exist would
    // not notice an overwrite.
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
    const std::string pipe = folder.file("pipe.wav");
    // Opening a pipe for reading normally waits until something writes to it. Nothing does here,
    // so the task has to be refused for the kind of file it names, or the run would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A Matroska file with a Vorbis track that holds no packets.
    const std::string emptyTrack = folder.file("empty-track.mkv");
    ASSERT_TRUE(runFfmpeg(
        "-f lavfi -i testsrc=size=16x16:rate=5:duration=0.5 -f lavfi -i sine=duration=0.5 "
        "-filter_complex [1]atrim=end_sample=0[a] -map 0 -map [a] -c:v mpeg4 -c:a libvorbis " +
        emptyTrack));
    // Each row pairs a task with its expected outcome, and all rows go through one run. The good
    // tasks at both ends show that the failures between them neither stop the run nor spoil a
    // later task.
    const struct {
        TaskSpec task;
        std::uint8_t status;
        int error; // the task's first error
    } cases[] = {
        {{input, folder.file("first.mp3")}, kTaskCompleted, 0},
        {{"", ""}, kTaskFailed, AVERROR(ENOENT)},
        {{videoOnly, folder.file("silent.mp3")}, kTaskFailed, kErrorNoAudioStream},
        {{text, folder.file("notes.mp3")}, kTaskFailed, AVERROR_INVALIDDATA},
        {{folder.file("missing.wav"), folder.file("missing.mp3")}, kTaskFailed, AVERROR(ENOENT)},
        {{folder.path().string(), folder.file("folder.mp3")}, kTaskFailed, kErrorNotRegularFile},
        {{pipe, folder.file("pipe.mp3")}, kTaskFailed, kErrorNotRegularFile},
        {{input, folder.file("noformat.zzz")}, kTaskFailed, AVERROR_MUXER_NOT_FOUND},
        {{input, folder.file("no/such/folder.mp3")}, kTaskFailed, AVERROR(ENOENT)},
        {{input, folder.file("pastend.mp3"), 5, 7}, kTaskFailed, kErrorNothingInRange},
        // No range was set, so the reason is the stream's, not the range's.
        {{emptyTrack, folder.file("empty-track.mp3")}, kTaskFailed, kErrorNoAudioDecoded},
        // The resampler refuses the input: the task fails, it does not drop the audio.
        {{wavWithChannels(folder, 65), folder.file("channels.mp3")}, kTaskFailed, AVERROR(EINVAL)},
        {{input, folder.file("last.mp3")}, kTaskCompleted, 0},
    };
    std::vector<TaskSpec> tasks;
    for (const auto& c : cases)
        tasks.push_back(c.task);
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    runAndWait(engine, WorkerKind::Convert);
    // The results are indexed like the tasks, so the position printed on a mismatch is the row of
    // the table. Completed tasks must have an error of 0.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(engine.taskStatus[i], cases[i].status) << i;
        EXPECT_EQ(engine.taskError[i], cases[i].error) << i;
    }
    // Failed tasks are passed over like completed ones: the counter reaches the end of the list
    // although only the first and last tasks succeeded.
    EXPECT_EQ(engine.currentTask, static_cast<int>(tasks.size()));
    EXPECT_EQ(engine.completedTasks, 2);
    for (const char* name : {"silent.mp3", "notes.mp3", "missing.mp3", "folder.mp3", "pipe.mp3",
                             "noformat.zzz", "pastend.mp3", "empty-track.mp3", "channels.mp3"})
        EXPECT_FALSE(fs::exists(folder.file(name))) << name;

    // An encoder no profile offers fails every task, leaving nothing.
    Target ac3;
    ac3.codec = AV_CODEC_ID_AC3;
    // The engine that has just run is filled again for a new run, so status and error at index 0
    // now belong to this single task.
    prepareRun(engine, {{input, folder.file("ac3.mp3")}}, ac3);
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_EQ(engine.taskStatus[0], kTaskFailed);
    EXPECT_EQ(engine.taskError[0], kErrorUnsupportedTarget);
    EXPECT_FALSE(fs::exists(folder.file("ac3.mp3")));
}

// Changing the number of tasks during a run must first let the worker finish. The tones last 20 s
// so that the worker still has work to do when the call comes.
TEST(Convert, ResizingTheTaskArraysWaitsForTheRun) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "a.wav", 20);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("a.mp3")}, {input, folder.file("b.mp3")}}, Target{});
    engine.startWorker(WorkerKind::Convert);
    engine.setTaskCount(1); // the worker still reads and writes the arrays of two tasks
    // Nothing here calls waitForWorker, so the worker being over at this point is the doing of
    // setTaskCount.
    EXPECT_FALSE(engine.workerRunning());
    EXPECT_EQ(engine.taskStatus.size(), 1u);
    // The one entry left is back to pending and does not keep the result of the run that just
    // ended.
    EXPECT_EQ(engine.taskStatus[0], kTaskPending);
    // The second task's file has its full 20 s, which shows that the call waited for the whole run
    // and did not cut it short.
    EXPECT_NEAR(fixture::decode(folder.file("b.mp3")).seconds(), 20, 0.001);
}

// The partial output is kept under a name that says so, never the finished name, so a
// re-run that skips existing outputs converts the task again and writes the finished name.
TEST(Convert, StopInTheSecondOfThreeTasksKeepsAFinalisedPartialFile) {
    fixture::TempFolder folder;
    const std::string shortInput = fixture::tone(folder, "a.wav", 1);
    const std::string longInput = fixture::tone(folder, "b.wav", 120);
    const std::vector<TaskSpec> tasks = {{shortInput, folder.file("a.mp3")},
                                         {longInput, folder.file("b.mp3")},
                                         {shortInput, folder.file("c.mp3")}};
    { std::ofstream(folder.file("b.partial.mp3")) << "an older partial"; }
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    stopDuringTask(engine, WorkerKind::Convert, 1, 5);
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[1], kTaskStopped);
    EXPECT_EQ(engine.taskError[1], 0);
    EXPECT_EQ(engine.taskStatus[2], kTaskPending);
    EXPECT_EQ(engine.currentTask, 2);
    EXPECT_EQ(engine.outputNames[1], folder.file("b.partial(0).mp3"));
    EXPECT_FALSE(fs::exists(folder.file("b.mp3")));
    EXPECT_EQ(readAll(folder.file("b.partial.mp3")), "an older partial");
    const Decoded partial = fixture::decode(engine.outputNames[1]);
    ASSERT_TRUE(partial.ok);
    EXPECT_GT(partial.seconds(), 5.0);
    EXPECT_LT(partial.seconds(), 119.0);
    EXPECT_FALSE(fs::exists(folder.file("c.mp3")));

    prepareRun(engine, tasks, Target{});
    engine.skipExisting = true;
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_EQ(engine.taskStatus[0], kTaskSkipped);
    EXPECT_EQ(engine.taskStatus[1], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[2], kTaskCompleted);
    EXPECT_EQ(engine.outputNames[1], folder.file("b.mp3"));
    EXPECT_NEAR(fixture::decode(folder.file("b.mp3")).seconds(), 120, 0.001);
    EXPECT_NEAR(fixture::decode(folder.file("b.partial(0).mp3")).seconds(), partial.seconds(),
                0.001);
}

TEST(Convert, ProgressRisesToOneHundredForAWholeFileTask) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "p.wav", 30);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("p.mp3")}}, Target{});
    // Read at every packet, on the pipeline's thread: what the progress shows however fast
    // the machine converts.
    int last = -1;
    bool sawMiddle = false;
    bool decreased = false;
    engine.pauseGate.setPace([&](const std::atomic<bool>&) {
        const int now = engine.progressPercent;
        if (now >= 0) {
            decreased = decreased || now < last;
            sawMiddle = sawMiddle || (now > 10 && now < 90);
            last = now;
        }
    });
    runAndWait(engine, WorkerKind::Convert);
    engine.pauseGate.setPace({});
    EXPECT_FALSE(decreased);
    EXPECT_TRUE(sawMiddle);
    EXPECT_EQ(engine.progressPercent, 100);
}

TEST(Convert, SamplesThatAreNotNumbersOrHugeBecomeSilenceNotACrash) {
    fixture::TempFolder folder;
    // A one-second float WAV of a quiet tone with damaged samples here and there, as a
    // broken file can decode to; LAME used to abort the program on them.
    const int rate = 44100;
    std::vector<float> samples(rate);
    for (int i = 0; i < rate; ++i)
        samples[i] = 0.25f * std::sin(2 * M_PI * 440 * i / rate);
    const float damaged[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3e38f};
    // Every 997th sample of the first half is replaced, 23 in all, from index 0 to 21934. Taking
    // the index modulo 6 walks through the table in turn, so each kind of damage occurs at least
    // three times.
    for (int i = 0; i < rate / 2; i += 997)
        samples[i] = damaged[(i / 997) % std::size(damaged)];
    const std::string input = folder.file("damaged.wav");
    {
        std::ofstream out(input, std::ios::binary);
        // Writes the value's first bytes as they lie in memory, which is the low end first on a
        // little-endian host, as WAV needs. The samples are written from memory in the same way.
        const auto put = [&](std::uint32_t value, int bytes) {
            out.write(reinterpret_cast<const char*>(&value), bytes);
        };
        const std::uint32_t dataBytes = std::uint32_t(samples.size() * sizeof(float));
        out << "RIFF";
        put(36 + dataBytes, 4);
        out << "WAVEfmt ";
        put(16, 4);
        put(3, 2); // IEEE float
        put(1, 2);
        put(rate, 4);
        put(rate * 4, 4);
        put(4, 2);
        put(32, 2);
        out << "data";
        put(dataBytes, 4);
        out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    }
    for (const auto& [codec, extension] :
         {std::pair{AV_CODEC_ID_MP3, ".mp3"}, std::pair{AV_CODEC_ID_WMAV2, ".wma"}}) {
        SCOPED_TRACE(extension);
        AVConvert engine;
        const std::string output = folder.file(std::string("damaged") + extension);
        prepareRun(engine, {{input, output}}, Target{codec, 128000, rate, 1});
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
        const Decoded d = fixture::decode(output);
        ASSERT_TRUE(d.ok);
        // A damaged sample could pass through the encoder's state into its neighbours, so every
        // decoded sample is checked and not just the replaced positions.
        EXPECT_TRUE(
            std::all_of(d.mono.begin(), d.mono.end(), [](float s) { return std::isfinite(s); }));
        // The undamaged second half keeps its tone.
        EXPECT_NEAR(d.peak(0.6, 0.9), 0.25f, 0.05f);
    }
}

TEST(Convert, DamagedDataInsideAFileEndsItsInputAndWhatCameBeforeIsKept) {
    // A 4-second WavPack file of one-second blocks whose third block has lost its "wvpk"
    // mark: the demuxer gives up there with "Invalid data", while the system read the
    // file fine. That is the end of the file's sound, not a failure; ffmpeg keeps the same
    // 2 seconds.
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "spliced.wv", 4, 44100, 1, "-c:a wavpack");
    {
        std::fstream file(input, std::ios::in | std::ios::out | std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        std::vector<std::size_t> blocks;
        for (std::size_t at = bytes.find("wvpk"); at != std::string::npos;
             at = bytes.find("wvpk", at + 4))
            blocks.push_back(at);
        ASSERT_EQ(blocks.size(), 4u);
        file.seekp(static_cast<std::streamoff>(blocks[2]));
        file.write("xxxx", 4);
    }
    const std::string good = fixture::tone(folder, "good.wav", 1);
    {
        AVConvert engine;
        prepareRun(engine, {{input, folder.file("spliced.mp3")}}, Target{});
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
        EXPECT_EQ(engine.taskError[0], 0);
        EXPECT_NEAR(fixture::decode(folder.file("spliced.mp3")).seconds(), 2.0, 0.01);
        // It says so: 2 s of the 4 its header gives.
        EXPECT_TRUE(engine.taskDamage[0].damaged);
        EXPECT_NEAR(engine.taskDamage[0].decodedSeconds, 2.0, 0.01);
        EXPECT_NEAR(engine.taskDamage[0].expectedSeconds, 4.0, 0.01);
    }
    {
        // In a merge the next input follows where the damage ended the first.
        AVConvert engine;
        prepareRun(engine, {{input, folder.file("merged.mp3")}, {good, folder.file("merged.mp3")}},
                   Target{});
        runAndWait(engine, WorkerKind::Merge);
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
        EXPECT_EQ(engine.taskStatus[1], kTaskCompleted);
        EXPECT_NEAR(fixture::decode(folder.file("merged.mp3")).seconds(), 3.0, 0.01);
        EXPECT_TRUE(engine.taskDamage[0].damaged);
        EXPECT_NEAR(engine.taskDamage[0].decodedSeconds, 2.0, 0.01);
        EXPECT_FALSE(engine.taskDamage[1].damaged);
    }
}

TEST(Convert, PicturesOfAVideoAreNotDecoded) {
    // No profile writes pictures: a video stream costs no decoder, so a film converts on
    // the threads its sound alone takes (a video decoder would bring one per core), and a
    // video whose codec this build cannot decode still gives its sound.
    fixture::TempFolder folder;
    const std::string film = folder.file("film.mkv");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:rate=25:duration=60 -f lavfi -i "
                          "sine=duration=60 -c:v mpeg4 -c:a libmp3lame '" +
                          film + "'"));
    const std::string sound = folder.file("sound.mp3");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=duration=60 -c:a libmp3lame '" + sound + "'"));
    const std::string odd = folder.file("odd.avi");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:duration=1 -f lavfi -i sine=duration=1 "
                          "-c:v mpeg4 -c:a pcm_s16le '" +
                          odd + "'"));
    // The replacement has the same four letters' length, so sizes and offsets inside the AVI stay
    // valid and only the video's codec becomes unknown.
    ASSERT_EQ(std::system(("perl -pi -e 's/FMP4/ZZZZ/g' '" + odd + "'").c_str()), 0);
    // The threads of the process while the task converts (-1 when it ended before the look).
    const auto threadsWhileConverting = [&](const std::string& input, const std::string& name) {
        AVConvert engine;
        prepareRun(engine, {{input, folder.file(name)}}, Target{});
        engine.startWorker(WorkerKind::Convert);
        // Progress above zero means that decoding has begun, so the threads the task needs have
        // been started by the time they are counted.
        const bool started = fixture::waitUntil([&] { return engine.taskProgress[0] > 0; });
        // Linux keeps one entry per thread of the process in this directory, so their number is
        // the thread count, the test's own thread included.
        const auto threads = std::distance(fs::directory_iterator("/proc/self/task"), {});
        // Read after the count: a task still pending at this point was running while its threads
        // were counted.
        const bool running = engine.taskStatus[0] == kTaskPending;
        engine.waitForWorker();
        EXPECT_EQ(engine.taskStatus[0], kTaskCompleted) << name;
        return started && running ? threads : -1;
    };
    const auto soundThreads = threadsWhileConverting(sound, "sound-out.mp3");
    const auto filmThreads = threadsWhileConverting(film, "film.mp3");
    // The -1 of a count that came too late has to be ruled out first, since for the film it would
    // satisfy the comparison below.
    ASSERT_GT(soundThreads, 0);
    ASSERT_GT(filmThreads, 0);
    EXPECT_LE(filmThreads, soundThreads);
    threadsWhileConverting(odd, "odd.mp3");
    EXPECT_NEAR(fixture::decode(folder.file("odd.mp3")).seconds(), 1.0, 0.05);
}

TEST(Convert, CompressedSoundInAWavDecodesAsWhatItIs) {
    // A WAV's header may name its MP3 data (WAVE_FORMAT_MPEGLAYER3) or call it PCM; either
    // way the output holds the tone, never the compressed bytes played as samples.
    fixture::TempFolder folder;
    const std::string mp3 = fixture::tone(folder, "tone.mp3", 2, 44100, 2, "-c:a libmp3lame");
    const std::string ac3 = fixture::tone(folder, "tone.ac3", 2, 44100, 2, "-c:a ac3");
    ASSERT_TRUE(runFfmpeg("-i '" + mp3 + "' -c copy -f wav '" + folder.file("named.wav") + "'"));
    const std::string inputs[] = {folder.file("named.wav"),
                                  underPcmTag(folder, mp3, "mp3-as-pcm.wav"),
                                  underPcmTag(folder, ac3, "ac3-as-pcm.wav")};
    std::vector<TaskSpec> tasks;
    for (const std::string& input : inputs)
        tasks.push_back({input, input + ".flac"});
    AVConvert engine;
    Target flac;
    flac.codec = AV_CODEC_ID_FLAC;
    prepareRun(engine, tasks, flac);
    runAndWait(engine, WorkerKind::Convert);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(inputs[i]);
        ASSERT_EQ(engine.taskStatus[i], kTaskCompleted);
        const Decoded d = fixture::decode(tasks[i].output);
        EXPECT_NEAR(d.seconds(), 2.0, 0.1);
        // The tone at its level (lavfi's sine is at 1/8 of full scale, -18 dBFS).
        EXPECT_NEAR(fixture::toneLevel(d.mono, d.sampleRate, 440), -18, 1.5);
    }
}
