// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalFile.h"

#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Local inputs are opened and read under normal, failing and stopped conditions, with both the
// error code and the state of the returned pointer checked. Paths that are no regular file must be
// refused before anything could block on them. For stopping, a full read gives a packet count as
// the baseline, against which a read cut short through its stop token is measured.
TEST(LocalFile, OpensRegularMediaFilesOnlyAndNeverWaitsOnAPipe) {
    fixture::TempFolder folder;
    const std::string tone = fixture::tone(folder, "tone.wav", 1);
    const std::string text = folder.file("notes.txt");
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not media\n", f);
    std::fclose(f);
    // Nothing ever writes to the pipe: opening it would block for good.
    const std::string pipe = folder.file("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        std::string path;
        int expected; // 1: any failure
    };
    const Case cases[] = {
        {tone, 0},
        {folder.file("missing.wav"), AVERROR(ENOENT)},
        {"", AVERROR(ENOENT)},
        {folder.path().string(), ffmpeg::kErrorNotRegularFile},
        {pipe, ffmpeg::kErrorNotRegularFile},
        {text, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ffmpeg::InputContextPtr input;
        const int result = ffmpeg::openLocalFile(c.path, input);
        // FFmpeg errors are negative, so 1 can stand for "any failure" without matching a real
        // result. The text file uses it because the exact code is not fixed here.
        if (c.expected == 1)
            EXPECT_LT(result, 0);
        else
            EXPECT_EQ(result, c.expected);
        // The pointer is set exactly when the call succeeds.
        EXPECT_EQ(input != nullptr, result == 0);
    }
}

// Counts the packets read before the input ends, and the error it ends with.
std::pair<int, int> readToEnd(AVFormatContext* input) {
    const ffmpeg::PacketPtr packet(av_packet_alloc());
    int packets = 0;
    int result = 0;
    while ((result = av_read_frame(input, packet.get())) >= 0) {
        ++packets;
        // av_read_frame hands over a new reference each time, so the packet is released before it
        // is used again.
        av_packet_unref(packet.get());
    }
    return {packets, result};
}

TEST(LocalFile, AStopEndsTheOpenAndTheReading) {
    fixture::TempFolder folder;
    const std::string tone = fixture::tone(folder, "tone.wav", 20);

    std::stop_source unstopped;
    ffmpeg::InputContextPtr whole;
    ASSERT_EQ(ffmpeg::openLocalFile(tone, whole, unstopped.get_token()), 0);
    const auto [allPackets, end] = readToEnd(whole.get());
    EXPECT_EQ(end, AVERROR_EOF);
    // Ensures the later limit of a quarter means something: with at least 101 packets it is 25 or
    // more.
    ASSERT_GT(allPackets, 100);

    std::stop_source stopped;
    // Requested before the open, so the open itself must give up and leave no context.
    stopped.request_stop();
    ffmpeg::InputContextPtr never;
    EXPECT_EQ(ffmpeg::openLocalFile(tone, never, stopped.get_token()), AVERROR_EXIT);
    EXPECT_EQ(never, nullptr);

    // A stop after the open ends the reading at the next refill of the input's buffer.
    std::stop_source later;
    ffmpeg::InputContextPtr input;
    ASSERT_EQ(ffmpeg::openLocalFile(tone, input, later.get_token()), 0);
    later.request_stop();
    const auto [packets, stoppedAt] = readToEnd(input.get());
    EXPECT_EQ(stoppedAt, AVERROR_EXIT);
    // Packets already buffered may still come out after the stop, so the count is bounded and not
    // expected to be zero.
    EXPECT_LT(packets, allPackets / 4);
}

} // namespace
