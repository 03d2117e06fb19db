// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineRun.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process that may write files of at most `limit` bytes, as on a
// full disk (writes past it fail with EFBIG); the child's exit code is body's answer.
int withFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit sizes{limit, limit};
        setrlimit(RLIMIT_FSIZE, &sizes);
        std::_Exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// 0 when task `task` failed for a write past the limit, else a code saying what differs.
int failedForTheLimit(const AVConvert& engine, int task) {
    if (engine.taskStatus[task] != kTaskFailed)
        return 10 + task;
    if (engine.taskError[task] != AVERROR(EFBIG))
        return 20 + task;
    return 0;
}

// Bytes this process has read so far (all files), from /proc/self/io. Under
// ThreadSanitizer the runtime itself reads megabytes of the libraries' debug information
// to match its suppressions, so there the figure says nothing about the input.
#ifdef __SANITIZE_THREAD__
constexpr bool kReadsAreCounted = false;
#else
constexpr bool kReadsAreCounted = true;
#endif
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

struct LongInput {
    fixture::TempFolder folder;
    std::string path = fixture::tone(folder, "long.flac", 120);
};

} // namespace

TEST(WriteFailure, ConvertStopsAtTheFirstWriteErrorAndLeavesNothing) {
    LongInput in;
    const std::string output = in.folder.file("long.mp3");
    const int answer = withFileSizeLimit(200 * 1024, [&] {
        AVConvert engine;
        prepareRun(engine, {{in.path, output}}, Target{});
        const long long before = bytesRead();
        runAndWait(engine, WorkerKind::Convert);
        if (const int code = failedForTheLimit(engine, 0))
            return code;
        // 200 KB hold about 13 s of the 120: the task ended there instead of reading on.
        if (engine.taskProgress[0] > 50 ||
            (kReadsAreCounted &&
             bytesRead() - before > static_cast<long long>(fs::file_size(in.path) / 2)))
            return 30;
        return fs::exists(output) ? 40 : 0;
    });
    EXPECT_EQ(answer, 0);
}

TEST(WriteFailure, MergeThatCannotFinishFailsEveryMergedTask) {
    LongInput in;
    const std::string first = fixture::tone(in.folder, "short.wav", 1);
    const std::string output = in.folder.file("short.mp3");
    const int answer = withFileSizeLimit(200 * 1024, [&] {
        AVConvert engine;
        prepareRun(engine, {{first, output}, {in.path, in.folder.file("long.mp3")}}, Target{});
        runAndWait(engine, WorkerKind::Merge);
        for (int task = 0; task < 2; ++task)
            if (const int code = failedForTheLimit(engine, task))
                return code;
        if (engine.completedTasks != 0 || engine.currentTask != 2)
            return 30;
        return fs::exists(output) ? 40 : 0;
    });
    EXPECT_EQ(answer, 0);
}

// The sound fits in the room left, the picture added after it does not: the task fails
// with the write's own error and leaves no file, whichever container TagLib rewrites.
TEST(WriteFailure, APictureThatDoesNotFitFailsTheTaskAndLeavesNothing) {
    const fixture::TempFolder folder;
    const std::string cover = folder.file("cover.jpg");
    {
        std::ofstream out(cover, std::ios::binary);
        std::string bytes(1 << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 11);
        out << bytes;
    }
    const std::string source = folder.file("tagged.mka");
    ASSERT_TRUE(
        fixture::runFfmpeg("-f lavfi -i sine=d=1 -c:a flac -metadata title=Night -attach '" +
                           cover + "' -metadata:s:t mimetype=image/jpeg '" + source + "'"));
    const struct {
        const char* extension;
        Target target;
        bool copy;
    } cases[] = {
        {".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}, false},
        {".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}, false},
        {".ogg", {AV_CODEC_ID_VORBIS, 0, 0, 0, 3}, false},
        {".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}, false},
        {".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}, false},
        {".wma", {AV_CODEC_ID_WMAV2, 128000, 44100, 2}, false},
        {".wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}, false},
        {".flac", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copy ? "copy to " : "") + c.extension);
        const int answer = withFileSizeLimit(600 * 1024, [&] {
            AVConvert engine;
            prepareRun(engine, {{source, folder.file(std::string("out") + c.extension)}}, c.target);
            engine.copySound = c.copy;
            if (c.copy)
                engine.outputNames[0] = folder.file("out");
            runAndWait(engine, WorkerKind::Convert);
            return failedForTheLimit(engine, 0);
        });
        EXPECT_EQ(answer, 0);
        // Neither the output nor its provisional file is left.
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_TRUE(entry.path() == cover || entry.path() == source) << entry.path();
    }
}
