// SPDX-License-Identifier: GPL-3.0-or-later
// The loudness meter against the ffmpeg command's ebur128 filter on generated sound.

#include "FileLoudness.h"
#include "LoudnessMeter.h"
#include "LoudnessPlan.h"
#include "LoudnessReference.h"
#include "MediaFixture.h"
#include "PeakLimiter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Sound {
    const char* name;
    const char* source; // ffmpeg arguments up to the output name
};

// A 1 kHz sine of -23 dBFS peak (10^(-23/20)) in both channels measures -23 LUFS.
constexpr const char* kSine = "0.0707946*sin(2*PI*1000*t)";

// The noises stop short of the highest frequencies: there the true-peak filters of the two
// meters part, by design of each, not by a fault.
const Sound kSounds[] = {
    {"sine.wav", "-f lavfi -i aevalsrc='0.0707946*sin(2*PI*1000*t)|0.0707946*sin(2*PI*1000*t)"
                 ":s=48000:d=8' -c:a pcm_f32le"},
    {"pink.wav", "-f lavfi -i anoisesrc=c=pink:a=0.3:d=12:r=44100:s=7 -af "
                 "'lowpass=f=15000,volume=enable=between(t\\,4\\,8):volume=-12dB' -ac 2"},
    // Two tones and noise pushed past full scale and cut off there.
    {"clipped.mp3", "-f lavfi -i aevalsrc='clip(1.4*sin(2*PI*110*t)+0.6*sin(2*PI*2500*t)"
                    "+0.5*(random(0)-0.5)\\,-1\\,1)|clip(1.4*sin(2*PI*165*t)+0.5*(random(1)-0.5)"
                    "\\,-1\\,1):s=44100:d=8' -b:a 320k"},
    {"mono.flac", "-f lavfi -i anoisesrc=c=brown:a=0.2:d=6:r=32000:s=3"},
    // Surround channels weigh more and the low-frequency channel nothing.
    {"surround.wav",
     "-f lavfi -i anoisesrc=c=white:a=0.1:d=6:r=48000:s=5 -af "
     "'lowpass=f=15000,pan=5.1|FL=c0|FR=0.5*c0|FC=0.3*c0|LFE=c0|BL=0.7*c0|BR=0.2*c0'"},
};

class LoudnessMatchesFfmpeg : public testing::TestWithParam<Sound> {};

TEST_P(LoudnessMatchesFfmpeg, IntegratedRangeAndTruePeak) {
    const fixture::TempFolder folder;
    const Sound& sound = GetParam();
    const std::string path = folder.file(sound.name);
    ASSERT_TRUE(fixture::runFfmpeg(std::string(sound.source) + " '" + path + "'"));
    const fixture::ReferenceLoudness reference = fixture::ffmpegLoudness(path);
    ASSERT_TRUE(reference.ok);

    const Loudness measured = measureFileLoudness(path);
    ASSERT_TRUE(measured.measured);
    EXPECT_NEAR(measured.integrated, reference.integrated, 0.1);
    EXPECT_NEAR(measured.range, reference.range, 0.1);
    EXPECT_NEAR(measured.truePeakDb(), reference.truePeakDb, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sounds, LoudnessMatchesFfmpeg, testing::ValuesIn(kSounds),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

TEST(FileLoudness, SineOfMinus23DbfsPeakIsMinus23Lufs) {
    const fixture::TempFolder folder;
    const std::string path = folder.file("sine.wav");
    ASSERT_TRUE(fixture::runFfmpeg(std::string("-f lavfi -i aevalsrc='") + kSine + "|" + kSine +
                                   ":s=44100:d=5' '" + path + "'"));
    const Loudness measured = measureFileLoudness(path);
    EXPECT_NEAR(measured.integrated, -23.0, 0.05);
    EXPECT_NEAR(measured.truePeakDb(), -23.0, 0.05);
    EXPECT_NEAR(measured.replayGain(), 5.0, 0.05);
}

TEST(FileLoudness, NothingMeasurableIsNotMeasured) {
    const fixture::TempFolder folder;
    const std::string video = folder.file("video.mkv");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i testsrc=d=1:s=64x48 '" + video + "'"));
    const std::string silence = folder.file("silence.wav");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i anullsrc=d=2 '" + silence + "'"));
    EXPECT_FALSE(measureFileLoudness(folder.file("missing.wav")).measured);
    EXPECT_FALSE(measureFileLoudness(video).measured);
    EXPECT_FALSE(measureFileLoudness(folder.path().string()).measured);

    // Silence is measured: it has no loudness and no gain brings it anywhere.
    const Loudness quiet = measureFileLoudness(silence);
    ASSERT_TRUE(quiet.measured);
    EXPECT_TRUE(std::isinf(quiet.integrated));
    EXPECT_EQ(quiet.replayGain(), 0);
    EXPECT_EQ(quiet.truePeak, 0);

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(measureFileLoudness(silence, stopped.get_token()).measured);
}

TEST(LoudnessMeter, AlbumOfTwoTracksLiesBetweenThem) {
    // Two seconds at -20 LUFS and two at -30: the album is their energy average.
    const int rate = 48000;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    LoudnessMeter loud, quiet;
    ASSERT_TRUE(loud.start(mono, rate));
    ASSERT_TRUE(quiet.start(mono, rate));
    std::vector<float> tone(rate * 4);
    for (float level : {0.1f, 0.0316f}) {
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = level * float(std::sin(2 * M_PI * 1000 * double(i) / rate));
        (level > 0.05f ? loud : quiet).addInterleaved(tone.data(), int(tone.size()));
    }
    const double a = loud.result().integrated, b = quiet.result().integrated;
    EXPECT_NEAR(a - b, 10.0, 0.1);
    const double album = LoudnessMeter::integratedTogether({&loud, &quiet});
    EXPECT_NEAR(album, 10 * std::log10((std::pow(10, a / 10) + std::pow(10, b / 10)) / 2), 0.1);
    EXPECT_TRUE(std::isinf(LoudnessMeter::integratedTogether({})));
}

} // namespace

namespace {

TEST(PeakLimiter, HoldsTheCeilingAndGivesBackEverySampleInOrder) {
    const int rate = 44100;
    const double ceiling = 0.5;
    // A quiet tone with one loud burst in the middle.
    std::vector<float> left(rate), right(rate);
    for (int i = 0; i < rate; ++i) {
        const double level = (i > rate / 2 && i < rate / 2 + 2000) ? 0.95 : 0.2;
        left[i] = float(level * std::sin(2 * M_PI * 3000 * i / rate));
        right[i] = -left[i];
    }
    PeakLimiter limiter(2, rate, ceiling);
    std::vector<std::vector<float>> out;
    // Fed in uneven pieces, as the resampler hands them on.
    for (int from = 0, piece = 1; from < rate; from += piece, piece = piece * 3 % 5000 + 1) {
        const int count = std::min(piece, rate - from);
        const float* planes[] = {left.data() + from, right.data() + from};
        limiter.process(planes, count, out);
    }
    limiter.flush(out);
    ASSERT_EQ(out[0].size(), left.size());
    ASSERT_EQ(out[1].size(), right.size());

    // Well before the burst the sound passes untouched.
    for (int i = 0; i < rate / 4; ++i)
        ASSERT_FLOAT_EQ(out[0][i], left[i]) << i;
    // No peak passes the ceiling, between the samples neither.
    LoudnessMeter meter;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    ASSERT_TRUE(meter.start(stereo, rate));
    const std::uint8_t* planes[] = {reinterpret_cast<const std::uint8_t*>(out[0].data()),
                                    reinterpret_cast<const std::uint8_t*>(out[1].data())};
    meter.add(planes, AV_SAMPLE_FMT_FLTP, rate);
    EXPECT_LE(meter.result().truePeak, ceiling * 1.01);
    EXPECT_GT(meter.result().truePeak, ceiling * 0.9);
}

TEST(PeakLimiter, HoldsPeaksThatLieOnlyBetweenTheSamples) {
    // A tone at a quarter of the rate, half a step off: every sample is at 0.71 of the
    // peak, so the samples stay under the ceiling while the sound between them goes over.
    const int rate = 48000;
    const double ceiling = 0.5;
    std::vector<float> tone(rate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.6 * std::sin(M_PI / 2 * double(i) + M_PI / 4));
    PeakLimiter limiter(1, rate, ceiling);
    std::vector<std::vector<float>> out;
    const float* planes[] = {tone.data()};
    limiter.process(planes, int(tone.size()), out);
    limiter.flush(out);
    ASSERT_EQ(out[0].size(), tone.size());
    LoudnessMeter meter;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ASSERT_TRUE(meter.start(mono, rate));
    meter.addInterleaved(out[0].data(), int(out[0].size()));
    EXPECT_LE(meter.result().truePeak, ceiling * 1.01);
}

// Sound the limiter must hold whose samples lie under the ceiling, some just over the
// level under which it does not look between them (a window whose samples stay at or under
// the ceiling divided by its kernel's gain cannot reach the ceiling).
struct HardPeak {
    const char* name;
    double ceiling;
    double slack;           // how far over the ceiling the meter may read the limited sound
    float (*sample)(int i); // at 48 kHz
};

const HardPeak kHardPeaks[] = {
    // A quarter of the rate an eighth of a cycle off: every sample at 0.38 or 0.92 of the
    // peak.
    {"QuarterRateSineAnEighthOff", 0.5, 1.01,
     [](int i) { return float(0.6 * std::sin(M_PI / 2 * i + M_PI / 8)); }},
    // The highest tone the rate holds, turning over every 32 samples: at each turn the sound
    // between the two equal samples rises to the kernel's whole gain times them, and the
    // samples (0.25) lie just over the level under which the limiter does not look (0.244
    // for 0.5). The meter's longer kernel lifts this very sound 0.65 dB more than the
    // limiter's, which the room left for the encoder takes.
    {"HighestToneTurningOverJustOverTheLevel", 0.5, 1.08,
     [](int i) { return float((i + i / 32) % 2 ? 0.25 : -0.25); }},
    // One full-scale sample in silence now and then: the windows that hold it are few.
    {"LoneFullScaleSamples", 0.5, 1.01, [](int i) { return i % 4801 == 2400 ? 1.0f : 0.0f; }},
    // A full-scale square turning every 3 samples rings between the samples; the meter's
    // longer kernel reads that ringing 0.2 dB higher than the limiter's, which the room
    // left for the encoder takes.
    {"FullScaleSquare", 0.9, 1.025, [](int i) { return (i / 3) % 2 ? 1.0f : -1.0f; }},
};

class PeakLimiterHardCases : public testing::TestWithParam<HardPeak> {};

TEST_P(PeakLimiterHardCases, NoPeakBetweenTheSamplesPassesTheCeiling) {
    const HardPeak& c = GetParam();
    const int rate = 48000;
    std::vector<float> sound(rate / 2);
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = c.sample(int(i));
    LoudnessMeter before;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ASSERT_TRUE(before.start(mono, rate));
    before.addInterleaved(sound.data(), int(sound.size()));
    ASSERT_GT(before.result().truePeak, c.ceiling) << "the case must need the limiter";

    PeakLimiter limiter(1, rate, c.ceiling);
    std::vector<std::vector<float>> out;
    const float* planes[] = {sound.data()};
    limiter.process(planes, int(sound.size()), out);
    limiter.flush(out);
    ASSERT_EQ(out[0].size(), sound.size());
    LoudnessMeter after;
    ASSERT_TRUE(after.start(mono, rate));
    after.addInterleaved(out[0].data(), int(out[0].size()));
    EXPECT_LE(after.result().truePeak, c.ceiling * c.slack);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeakLimiterHardCases, testing::ValuesIn(kHardPeaks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeakLimiter, SoundShorterThanTheDelayComesBackWhole) {
    PeakLimiter limiter(1, 48000, 0.9);
    const float samples[] = {0.1f, -0.2f, 0.3f};
    const float* planes[] = {samples};
    std::vector<std::vector<float>> out;
    limiter.process(planes, 3, out);
    limiter.flush(out);
    EXPECT_EQ(out[0], std::vector<float>(samples, samples + 3));
}

} // namespace

namespace {

// How a limited task's gain is settled, against a model of what the limited sound measures
// at each gain (in dB over the first).
struct LimitedCase {
    const char* name;
    double (*loudnessAt)(double gainDb);
    int passes;        // measures taken
    double keptGainDb; // the gain kept, over the first
};

const LimitedCase kLimitedCases[] = {
    // The limiter takes under a tenth of a LU: the one measure is enough.
    {"TakesUnderTheTolerance", [](double db) { return -16.05 + db; }, 1, 0},
    // Each dB buys half a LU: the second raise follows the line through the first two.
    {"LoudnessRisesAtHalfTheGain", [](double db) { return -18 + 0.5 * db; }, 3, 4},
    // Each dB buys a tenth of a LU: the limiter holds it, so no third pass pushes harder.
    {"TheLimiterHoldsTheLoudness", [](double db) { return -18 + 0.1 * db; }, 2, 2},
    // The second raise overshoots further than the first was short: the first is kept.
    {"ARaiseThatLandsFurtherOffIsNotKept",
     [](double db) { return db <= 2 ? -18 + 0.5 * db : -17 + 3 * (db - 2); }, 3, 2},
    // Nothing measurable at a raised gain: what was measured stays.
    {"AFailedMeasureKeepsTheLast", [](double db) { return db > 0.5 ? NAN : -17 + 0.5 * db; }, 2, 0},
};

class LimitedGain : public testing::TestWithParam<LimitedCase> {};

TEST_P(LimitedGain, KeepsAMeasuredGainAndMeasuresOnlyWhileItPays) {
    const LimitedCase& c = GetParam();
    LoudnessOptions options;
    options.normalise = true;
    options.targetLufs = -16;
    TaskLoudnessPlan plan;
    plan.gain = 2.0;
    plan.ceiling = 0.5;
    int passes = 0;
    refineLimitedPlan(plan, options, [&](const TaskLoudnessPlan& tried) {
        ++passes;
        Loudness measured;
        measured.integrated = c.loudnessAt(20 * std::log10(tried.gain / 2.0));
        measured.measured = std::isfinite(measured.integrated);
        measured.samplePeak = 0.5;
        return measured;
    });
    EXPECT_EQ(passes, c.passes);
    const double keptDb = 20 * std::log10(plan.gain / 2.0);
    EXPECT_NEAR(keptDb, c.keptGainDb, 1e-9);
    // What the encode will be told it writes is what that gain measured.
    ASSERT_TRUE(plan.output.has_value());
    EXPECT_NEAR(plan.output->integrated, c.loudnessAt(keptDb), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LimitedGain, testing::ValuesIn(kLimitedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
