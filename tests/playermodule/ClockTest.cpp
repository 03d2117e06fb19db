// SPDX-License-Identifier: GPL-3.0-or-later
// The play clock on files whose sound and pictures do not cover the same time: sound that
// ends long before the pictures, sound that starts after them, and sound in 2-second
// packets. The pictures must follow the position throughout, and the position must start
// where the file starts.

#include "PlayerFixture.h"

#include <thread>
#include <vector>

using namespace std::chrono_literals;
using fixture::waitUntil;

namespace {

// The time of the picture showing now, read from a clock video's grey level.
double shownSeconds(double videoSeconds) {
    unsigned char picture[4 * 3 * 3] = {};
    PlayerModule_GetFrame(picture, 4, 3);
    const unsigned char* middle = &picture[(1 * 4 + 1) * 3];
    return fixture::pictureSeconds((middle[0] + middle[1] + middle[2]) / 3.0, videoSeconds);
}

struct Case {
    const char* name;
    double videoSeconds;
    const char* sound; // ffmpeg arguments of the sound track
    double from, to;   // plays from and to these times, in seconds
};

class PicturesFollowThePosition : public PlayerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PicturesFollowThePosition, WhilePlaying) {
    const Case& test = GetParam();
    ASSERT_EQ(open(fixture::clockVideo(folder, "clock.mkv", test.videoSeconds, test.sound)), 0);
    const double length = duration();
    ASSERT_NEAR(length, test.videoSeconds, 0.1);
    PlayerModule_SetPos(float(test.from / length));
    PlayerModule_Start();
    EXPECT_LT(position() * length, test.from + 0.3) << "playing starts where it was put";

    // Every sample: the picture is no older than the position a moment before it was
    // fetched, less a few pictures and the grey level's precision, and not from after the
    // position just after.
    int samples = 0;
    double worst = 0;
    const bool reached = waitUntil(
        [&] {
            const double before = position() * length;
            const double shown = shownSeconds(test.videoSeconds);
            const double after = position() * length;
            if (before > test.from + 0.2) {
                ++samples;
                if (shown < before - 0.4 || shown > after + 0.15) {
                    worst = std::max(worst, std::max(before - shown, shown - after));
                    ADD_FAILURE() << "picture of " << shown << " s shows at " << before << " s";
                }
            }
            return after >= test.to || worst > 0;
        },
        30s);
    EXPECT_TRUE(reached) << "the position stopped at " << position() * length << " s";
    EXPECT_GT(samples, 10);
}

// One group of pictures with pictures between that nothing refers to: a paused seek decodes
// from the file's start, skipping those, and must still show the picture due at the target
// (the grey level reads a few pictures low on this codec).
TEST_F(PlayerTest, PausedSeeksInALongGroupOfPicturesShowThePictureDueThere) {
    const double seconds = 8;
    ASSERT_EQ(open(fixture::clockVideo(folder, "gop.mkv", seconds, "",
                                       "-c:v libx264 -preset ultrafast -bf 3 -g 1000")),
              0);
    for (const double target : {5.0, 2.3, 7.1, 0.6}) {
        PlayerModule_SetPos(float(target / seconds));
        double shown = -1;
        EXPECT_TRUE(waitUntil([&] {
            shown = shownSeconds(seconds);
            return std::abs(shown - target) < 0.12;
        })) << "seek to "
            << target << " s shows " << shown << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Media, PicturesFollowThePosition,
    ::testing::Values(
        Case{"SoundEndsAt2Of20Seconds", 20, "-f lavfi -i sine=d=2 -c:a pcm_s16le", 1, 6},
        Case{"SoundStarts1point5SecondsIn", 4,
             "-itsoffset 1.5 -f lavfi -i sine=d=2.5 -c:a pcm_s16le", 0, 3},
        Case{"SoundIn2SecondPackets", 6,
             "-f lavfi -i 'aevalsrc=0.3*sin(2*PI*440*t):s=44100:n=88200:d=6' -c:a pcm_s16le", 0,
             4.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AfterTheSoundHasEndedSeeksAndPausesKeepThePicturesRight) {
    ASSERT_EQ(
        open(fixture::clockVideo(folder, "clock.mkv", 20, "-f lavfi -i sine=d=2 -c:a pcm_s16le")),
        0);
    PlayerModule_SetPos(0.5f);
    EXPECT_TRUE(waitUntil([] { return std::abs(shownSeconds(20) - 10) < 0.2; }))
        << "a paused seek shows the picture at once: " << shownSeconds(20);
    std::this_thread::sleep_for(200ms);
    EXPECT_NEAR(position(), 0.5, 0.001) << "paused";
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([] { return position() * 20 > 11; }, 15s));
    EXPECT_NEAR(shownSeconds(20), position() * 20, 0.3);
    PlayerModule_Pause();
    const float paused = position();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(position(), paused);
    EXPECT_NEAR(shownSeconds(20), paused * 20, 0.3);
}

// Pictures so large that only a handful fit the queue: a seek past the end of the sound
// still plays on.
TEST_F(PlayerTest, LargePicturesPlayOnPastTheEndOfTheSound) {
    const std::string video = folder.file("large.mkv");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=gray:s=2048x1536:r=5:d=6 -f lavfi -i "
                                   "sine=d=1 -pix_fmt yuv444p -c:v ffv1 -c:a pcm_s16le '" +
                                   video + "'"));
    ASSERT_EQ(open(video), 0);
    ASSERT_NEAR(duration(), 6, 0.3);
    PlayerModule_SetPos(0.5f);
    PlayerModule_Start();
    EXPECT_TRUE(waitUntil([] { return position() > 0.6f; }, 20s)) << position() * 6 << " s";
}

// The sound of this video starts 1.5 s after its pictures: the position starts at 0 and
// stays wherever it was put until Start.
TEST_F(PlayerTest, LateSoundLeavesThePositionWhereItWasPut) {
    ASSERT_EQ(open(fixture::clockVideo(folder, "late.mkv", 4,
                                       "-itsoffset 1.5 -f lavfi -i sine=d=2.5 -c:a pcm_s16le")),
              0);
    const double length = duration();
    ASSERT_NEAR(length, 4, 0.1);
    const auto holds = [](double at) {
        std::this_thread::sleep_for(300ms);
        return std::abs(position() - at) < 0.002;
    };
    EXPECT_TRUE(holds(0)) << "after Open: " << position() * length << " s";
    EXPECT_NEAR(shownSeconds(4), 0, 0.1);
    PlayerModule_SetPos(0.1f);
    EXPECT_TRUE(holds(0.1)) << "after SetPos: " << position() * length << " s";
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([&] { return position() * length > 1; }));
    PlayerModule_Stop();
    EXPECT_TRUE(holds(0)) << "after Stop: " << position() * length << " s";
    EXPECT_TRUE(waitUntil([] { return shownSeconds(4) < 0.1; }));
}

} // namespace
