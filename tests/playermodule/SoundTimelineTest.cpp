// SPDX-License-Identifier: GPL-3.0-or-later
// Where each piece of sound lands in time, recorded through SDL's disk driver. The sound is
// a ramp whose sample values tell their own time in the file, so every recorded sample shows
// how far the sound is out of step with the file's time line.

#include "PlayerFixture.h"

#include <cstdint>
#include <functional>
#include <vector>

using namespace std::chrono_literals;
using fixture::countFinished;
using fixture::finishedCalls;
using fixture::waitUntil;

namespace {

constexpr int rate = 44100;
// The ramp: 1000 + 4000 per second of the file's time.
double rampAt(double seconds) {
    return 1000 + 4000 * seconds;
}
const std::string ramp = "(1000+4000*TIME)/32768";

std::string withTime(std::string expression, const std::string& time) {
    expression.replace(expression.find("TIME"), 4, time);
    return expression;
}

struct Case {
    const char* name;
    std::function<std::string(const fixture::TempFolder&)> make;
    std::vector<std::pair<double, double>> sounding; // the rest of the time is silent
    double length;
};

class SoundTimelineTest : public PlayerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SoundTimelineTest, SoundStaysOnTheFilesTimeLine) {
    const Case& test = GetParam();
    const std::string recording = folder.file("played.raw");
    const std::string media = test.make(folder);
    fixture::AudioDriver disk("disk", recording);
    if (!disk.active())
        GTEST_SKIP() << "SDL's audio already runs another driver in this process";
    finishedCalls = 0;
    PlayerModule_Initialize(countFinished, nullptr, nullptr);
    ASSERT_EQ(open(media), 0);
    ASSERT_NEAR(duration(), test.length, 0.05);
    // The disk driver writes silence while paused; what it has written when Start comes is
    // where playing begins in the recording (to within a device buffer).
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(recording); }));
    const size_t start = std::filesystem::file_size(recording) / 2;
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([] { return finishedCalls > 0; }, 30s));
    PlayerModule_Close();

    // The device is closed after Close returns; its last writes may still be on their way.
    const size_t end = start + size_t(test.length * rate);
    std::vector<int16_t> samples;
    ASSERT_TRUE(waitUntil([&] {
        samples = fixture::recordedSamples(recording);
        return samples.size() >= end;
    })) << samples.size()
        << " of " << end << " samples";
    // Checked every 10 ms, away from the edges of the sounding spans. A sample may be
    // silent where the device ran dry (rare, on a loaded machine), but sound must be the
    // right sound for its time: within 80 ms, and never where the file is silent.
    int checked = 0, dry = 0;
    for (double at = 0.05; at < test.length - 0.1; at += 0.01) {
        bool sounding = false, nearEdge = false;
        for (const auto& [from, to] : test.sounding) {
            sounding = sounding || (at >= from && at < to);
            nearEdge = nearEdge || std::abs(at - from) < 0.1 || std::abs(at - to) < 0.1;
        }
        if (nearEdge)
            continue;
        const int value = samples[start + size_t(at * rate)];
        ++checked;
        if (!sounding) {
            EXPECT_EQ(value, 0) << "sound at " << at << " s, where the file is silent; it is the "
                                << (value - 1000) / 4000.0 << " s sound";
        } else if (value == 0) {
            ++dry;
        } else {
            EXPECT_NEAR(value, rampAt(at), 4000 * 0.08)
                << "at " << at << " s the sound of " << (value - 1000) / 4000.0 << " s plays";
        }
        if (HasFailure())
            break;
    }
    EXPECT_GT(checked, 100);
    EXPECT_LT(dry, checked / 5);
}

INSTANTIATE_TEST_SUITE_P(
    Media, SoundTimelineTest,
    ::testing::Values(
        // 6 s of sound with the part from 2 s to 4 s cut out: the time stamps jump.
        Case{"TwoSecondsMissingInTheMiddle",
             [](const fixture::TempFolder& folder) {
                 const std::string path = folder.file("gap.mkv");
                 EXPECT_TRUE(fixture::runFfmpeg(
                     "-f lavfi -i 'aevalsrc=" + withTime(ramp, "t") +
                     ":s=44100:d=6,aselect=not(between(t\\,2\\,4))' -c:a pcm_s16le '" + path +
                     "'"));
                 return path;
             },
             {{0, 2.02}, {4.02, 6}},
             6},
        // Pictures from 0 s, sound from 1.5 s to 4.5 s.
        Case{"SoundStartsAfterThePictures",
             [](const fixture::TempFolder& folder) {
                 return fixture::clockVideo(
                     folder, "late.mkv", 4,
                     "-itsoffset 1.5 -f lavfi -i 'aevalsrc=" + withTime(ramp, "(t+1.5)") +
                         ":s=44100:d=3' -c:a pcm_s16le");
             },
             {{1.5, 4.5}},
             4.5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
