// SPDX-License-Identifier: GPL-3.0-or-later
// Position, pause, seek, stop and the finished callback on generated files, through the
// library's C interface.

#include "PlayerFixture.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using fixture::waitUntil;

namespace {

// Plays short generated files through the process's one player and compares the position it
// reports with the steady clock. Position is a fraction from 0 to 1, so the tests multiply it by
// the length to get seconds. The finished callbacks are plain functions without arguments, which
// leaves these global counters as their way to report; they are atomic so that the player may call
// from a thread of its own while a test polls.
std::atomic<int> firstCalls{0};
std::atomic<int> secondCalls{0};
void countFirst() {
    ++firstCalls;
}
void countSecond() {
    ++secondCalls;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class PlaybackTest : public PlayerTest {
  protected:
    // The counters outlive a test, so without this a later run in the same process would begin
    // with the calls of the one before.
    void SetUp() override {
        firstCalls = 0;
        secondCalls = 0;
    }

    // Plays for a while and checks the position moved forward from `from` seconds, never
    // faster than real time since `start` (when it was put there, if already playing).
    void expectAdvancesFrom(double from, std::chrono::steady_clock::time_point start =
                                             std::chrono::steady_clock::now()) {
        const double length = duration();
        // The default for start is evaluated afresh at each call, before this line, so time spent
        // starting widens the upper bound below.
        PlayerModule_Start();
        EXPECT_TRUE(waitUntil([&] { return position() * length >= from + 0.3; }))
            << position() * length;
        EXPECT_LE(position() * length, from + secondsSince(start) + 0.15);
    }
};

TEST_F(PlaybackTest, PositionAdvancesHoldsWhilePausedAndFollowsSeekAndStop) {
    ASSERT_EQ(open(fixture::sine(folder, "tone.wav", 4)), 0);
    EXPECT_NEAR(duration(), 4.0, 0.01);
    // Starting from -1 shows that the player itself wrote the 0 checked for hasPicture.
    int hasPicture = -1, hasSound = -1;
    PlayerModule_GetMideaType(&hasPicture, &hasSound);
    EXPECT_EQ(hasPicture, 0);
    EXPECT_NE(hasSound, 0);
    EXPECT_EQ(position(), 0.0f);

    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(position(), 0.0f) << "an opened file waits for Start";
    expectAdvancesFrom(0);

    PlayerModule_Pause();
    const float paused = position();
    std::this_thread::sleep_for(300ms);
    // No tolerance: a paused position must stay frozen to the last bit.
    EXPECT_EQ(position(), paused);

    PlayerModule_SetPos(0.5f);
    // The tolerance is a tenth of a second written as a fraction of the 4 s file, 0.025.
    EXPECT_NEAR(position(), 0.5, 0.1 / 4);
    std::this_thread::sleep_for(300ms);
    EXPECT_NEAR(position(), 0.5, 0.1 / 4) << "a seek while paused stays paused";
    expectAdvancesFrom(2.0);

    // A seek while playing lands near the asked place and plays on from there, however long
    // this thread is held up meanwhile.
    const auto seekedAt = std::chrono::steady_clock::now();
    PlayerModule_SetPos(0.25f);
    const double landed = position() * 4;
    // 0.25 of 4 s is 1.0 s. The lower bound is fixed because playing moves the position forward;
    // the upper one grows with the time since the seek.
    EXPECT_GE(landed, 1.0 - 0.15);
    EXPECT_LE(landed, 1.0 + secondsSince(seekedAt) + 0.15);
    expectAdvancesFrom(1.0, seekedAt);

    PlayerModule_Stop();
    EXPECT_EQ(position(), 0.0f);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(position(), 0.0f) << "Stop leaves the player paused";
    expectAdvancesFrom(0);
    EXPECT_EQ(firstCalls, 0);
}

// The position is the sound heard: what the device has played, not what it has been handed,
// and it moves smoothly between the device's requests for more.
TEST_F(PlaybackTest, PositionFollowsThePlayedSoundSmoothly) {
    ASSERT_EQ(open(fixture::sine(folder, "tone.wav", 4)), 0);
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point before, after;
        double seconds;
    };
    std::vector<Sample> samples;
    const auto start = Clock::now();
    PlayerModule_Start();
    while (Clock::now() - start < 1s) {
        Sample sample;
        sample.before = Clock::now();
        sample.seconds = position() * 4.0;
        sample.after = Clock::now();
        samples.push_back(sample);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GT(samples.back().seconds, 0.2);
    const auto seconds = [](Clock::duration span) {
        return std::chrono::duration<double>(span).count();
    };
    // SDL's dummy device sleeps whole milliseconds between its requests (23 ms for 23.2 ms
    // of sound at 1024 frames and 44.1 kHz), so it plays up to 2% faster than the wall clock:
    // the position may run ahead of the wall clock by that much, never by more.
    constexpr double dummyDevicePace = 1.02;
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_LE(samples[i].seconds, seconds(samples[i].after - start) * dummyDevicePace + 0.003)
            << "ahead of the time played, sample " << i;
        if (i > 0) {
            EXPECT_GE(samples[i].seconds, samples[i - 1].seconds) << "backwards, sample " << i;
            EXPECT_LE(samples[i].seconds - samples[i - 1].seconds,
                      seconds(samples[i].after - samples[i - 1].before) + 0.003)
                << "a step, sample " << i;
        }
        if (HasFailure())
            break;
    }
}

// A sound file ends on the sound clock, a silent video on the wall clock, and a video whose
// sound stops first goes on over silence to its last picture.
class FinishedCallbackTest : public PlaybackTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(FinishedCallbackTest, FiresOnceAtTheEnd) {
    const std::string kind = GetParam();
    // Lengths are 1 s for the sound, 2 s for the silent video, and 2 s of pictures over 1 s of
    // sound for the third kind.
    const std::string path = kind == "sound"   ? fixture::sine(folder, "second.wav", 1)
                             : kind == "video" ? fixture::colourVideo(folder)
                                               : fixture::colourVideo(folder, 1);
    PlayerModule_Initialize(countFirst, nullptr, u"Sorvanta");
    ASSERT_EQ(open(path), 0);
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([] { return firstCalls > 0; }));
    EXPECT_EQ(position(), 1.0f);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(firstCalls, 1);
    if (kind != "sound") {
        // Three bytes a pixel in the order blue, green, red. The first second has red in this
        // corner, so the high green value proves that the second half is showing.
        unsigned char picture[4 * 4 * 3] = {};
        PlayerModule_GetFrame(picture, 4, 4);
        EXPECT_LT(picture[0], 20); // blue
        EXPECT_GT(picture[1], 235);
        EXPECT_GT(picture[2], 235) << "the last picture, yellow, is showing";
    }

    PlayerModule_Stop();
    EXPECT_EQ(position(), 0.0f);
    // Leaves only a tenth to play, 0.1 s of the sound or 0.2 s of a video.
    PlayerModule_SetPos(0.9f);
    PlayerModule_Start();
    EXPECT_TRUE(waitUntil([] { return firstCalls > 1; }))
        << "playing to the end again reports it again";
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(firstCalls, 2);
}

INSTANTIATE_TEST_SUITE_P(Media, FinishedCallbackTest,
                         ::testing::Values("sound", "video", "videoWithShorterSound"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PlaybackTest, OnlyTheLatestBoundCallbackIsCalledAlsoWhenReboundWhilePlaying) {
    PlayerModule_Initialize(countSecond, nullptr, nullptr);
    PlayerModule_Initialize(countFirst, nullptr, nullptr);
    ASSERT_EQ(open(fixture::sine(folder, "second.wav", 1)), 0);
    PlayerModule_Start();
    // Past 0.2 s of the 1 s file playback is surely under way, with time left to rebind before the
    // end.
    ASSERT_TRUE(waitUntil([] { return position() > 0.2f; }));
    PlayerModule_Initialize(countSecond, nullptr, nullptr);
    ASSERT_TRUE(waitUntil([] { return secondCalls > 0; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstCalls, 0);
}

TEST_F(PlaybackTest, WithoutAnyAudioDevicePlaybackRunsSilentlyOnTheWallClock) {
    fixture::AudioDriver none("no-such-driver");
    if (!none.active())
        GTEST_SKIP() << "SDL's audio already runs another driver in this process";
    PlayerModule_Initialize(countFirst, nullptr, nullptr);
    ASSERT_EQ(open(fixture::sine(folder, "second.wav", 1)), 0);
    expectAdvancesFrom(0);
    PlayerModule_Pause();
    const float paused = position();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(position(), paused);
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([] { return firstCalls > 0; }));
    EXPECT_EQ(position(), 1.0f);
}

} // namespace
