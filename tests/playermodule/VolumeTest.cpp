// SPDX-License-Identifier: GPL-3.0-or-later
// The level of the sound itself, recorded through SDL's disk driver.

#include "PlayerFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using fixture::countFinished;
using fixture::finishedCalls;
using fixture::waitUntil;

namespace {

// Plays a half-second tone at a given volume into SDL's disk driver, then reads the raw recording
// back and compares its loudest sample with the expected one. The driver is chosen before the file
// is opened, and the recording is read only after the player has been told to close. A separate
// test needs no sound at all: it checks through the getter that values beyond 0 to 65535 are
// limited.
constexpr int rate = 44100;
constexpr int sourcePeak = 16383; // the fixture's sine at half of full scale

struct Level {
    int volume;
    int expectedPeak;
};

class VolumeTest : public PlayerTest, public ::testing::WithParamInterface<Level> {};

TEST_P(VolumeTest, ScalesTheSoundLinearly) {
    const Level level = GetParam();
    const std::string recording = folder.file("played.raw");
    const std::string tone = fixture::sine(folder, "tone.wav", 0.5);
    {
        fixture::AudioDriver disk("disk", recording);
        if (!disk.active())
            GTEST_SKIP() << "SDL's audio already runs another driver in this process";
        finishedCalls = 0;
        PlayerModule_Initialize(countFinished, nullptr, nullptr);
        PlayerModule_SetVolume(level.volume);
        int answered = -1;
        PlayerModule_GetVolume(&answered);
        EXPECT_EQ(answered, level.volume);
        ASSERT_EQ(open(tone), 0);
        PlayerModule_Start();
        ASSERT_TRUE(waitUntil([] { return finishedCalls > 0; }));
        PlayerModule_Close();
    }

    // The device was asked for the file's own format: mono 16-bit at 44,100 Hz. It is closed
    // after Close returns, so its last writes may still be on their way.
    std::vector<int16_t> samples;
    EXPECT_TRUE(waitUntil([&] {
        samples = fixture::recordedSamples(recording);
        const auto first = std::find_if(samples.begin(), samples.end(),
                                        [](int16_t sample) { return sample != 0; });
        // Silence has no first sounding sample, so the first read will do there; otherwise half a
        // second, 22,050 samples, must follow it.
        return level.volume == 0 || samples.end() - first >= rate / 2;
    }));
    // Keeps the silent case from passing on an empty recording.
    ASSERT_GE(samples.size(), size_t(rate * 0.45));
    int peak = 0;
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Widened to int first, because the negative of -32768 does not fit 16 bits.
        peak = std::max(peak, std::abs(int(samples[i])));
        if (samples[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    }
    // Half volume gives 16383 * 32768 / 65535, about 8191.6, against an expected 8191, so rounding
    // needs the tolerance.
    EXPECT_NEAR(peak, level.expectedPeak, 2);
    if (level.volume > 0) {
        EXPECT_GE(double(last - first) / rate, 0.48) << "the whole tone is played";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, VolumeTest,
                         ::testing::Values(Level{65535, sourcePeak}, Level{32768, sourcePeak / 2},
                                           Level{0, 0}),
                         [](const auto& info) { return std::to_string(info.param.volume); });

TEST_F(PlayerTest, VolumeOutsideTheRangeIsClamped) {
    int answered = -1;
    PlayerModule_SetVolume(-5);
    PlayerModule_GetVolume(&answered);
    EXPECT_EQ(answered, 0);
    PlayerModule_SetVolume(100000);
    PlayerModule_GetVolume(&answered);
    EXPECT_EQ(answered, 65535);
}

} // namespace
