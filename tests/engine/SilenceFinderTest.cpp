// SPDX-License-Identifier: GPL-3.0-or-later
#include "SilenceFinder.h"
#include "PeakEnvelope.h"
#include "SoundLevelReader.h"

#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Stretches = std::vector<TimeStretch>;

// Levels of 10 ms blocks from (seconds, dB) pieces.
SoundLevels levelsOf(const std::vector<std::pair<double, float>>& pieces) {
    SoundLevels levels;
    for (const auto& [seconds, db] : pieces)
        levels.db.insert(levels.db.end(), static_cast<std::size_t>(std::lround(seconds * 100)), db);
    return levels;
}

void expectStretches(const Stretches& found, const Stretches& expected, double within,
                     const std::string& what) {
    ASSERT_EQ(found.size(), expected.size()) << what;
    for (std::size_t j = 0; j < found.size(); ++j) {
        EXPECT_NEAR(found[j].start, expected[j].start, within) << what << " " << j;
        EXPECT_NEAR(found[j].end, expected[j].end, within) << what << " " << j;
    }
}

constexpr float kSilent = -std::numeric_limits<float>::infinity();
constexpr double m = kSilenceMarginSeconds;

// A recording of four pieces with three pauses between them (and a little lead-in and
// tail, shorter than a pause), each with low noise: the three pauses are found to within
// 50 ms, from the levels the CLI reads and from those the waveform gathers alike.
TEST(SilenceFinder, FindsTheThreePausesOfARecording) {
    fixture::TempFolder folder;
    const std::string path = fixture::soundWithPauses(
        folder, "concert.flac", {{1, 3}, {6, 10}, {12.5, 15.5}, {20.5, 22.5}}, 24);
    const std::optional<SoundLevels> read = readSoundLevels(path, {});
    ASSERT_TRUE(read);
    const PeakEnvelope envelope = computePeakEnvelope(path, 300, {});
    ASSERT_FALSE(envelope.levels.empty());
    const Stretches pauses{{3, 6}, {10, 12.5}, {15.5, 20.5}};
    const Stretches parts{
        {1 - m, 3 + m}, {6 - m, 10 + m}, {12.5 - m, 15.5 + m}, {20.5 - m, 22.5 + m}};
    for (const SoundLevels* levels : {&*read, &envelope.levels}) {
        EXPECT_NEAR(levels->end(), 24, 0.02);
        const SilenceSplit split = findSilences(*levels);
        expectStretches(split.silences, pauses, 0.05, "pauses");
        expectStretches(split.parts, parts, 0.05, "parts");
    }
    // A part read on its own starts where its range does.
    const std::optional<SoundLevels> part = readSoundLevels(path, {5.5, 10.5});
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->start, 5.5, 0.001);
    EXPECT_NEAR(part->end(), 10.5, 0.011);
    expectStretches(findSilences(*part, {.minimumSeconds = 0.4}).parts, {{6 - m, 10 + m}}, 0.05,
                    "range");
    // A range the wrong way round holds nothing.
    const std::optional<SoundLevels> backwards = readSoundLevels(path, {7, 6.5});
    ASSERT_TRUE(backwards);
    EXPECT_TRUE(backwards->empty());
}

TEST(SilenceFinder, ThresholdsAndLengthsAtTheirEdges) {
    const struct {
        const char* name;
        std::vector<std::pair<double, float>> pieces;
        SilenceRule rule;
        Stretches silences;
        Stretches parts;
    } cases[] = {
        {"a block at the threshold is silent",
         {{1, -20}, {2, -50}, {1, -20}},
         {},
         {{1, 3}},
         {{0, 1 + m}, {3 - m, 4}}},
        {"a block just above it is sound", {{1, -20}, {2, -49.9f}, {1, -20}}, {}, {}, {{0, 4}}},
        {"a silence of exactly the minimum splits",
         {{1, -20}, {2, kSilent}, {1, -20}},
         {},
         {{1, 3}},
         {{0, 1 + m}, {3 - m, 4}}},
        {"one a block shorter does not",
         {{1, -20}, {1.99, kSilent}, {1, -20}},
         {},
         {},
         {{0, 3.99}}},
        {"another threshold and minimum",
         {{1, -10}, {0.5, -31}, {1, -10}, {0.5, -29}, {1, -10}},
         {.thresholdDb = -30, .minimumSeconds = 0.5},
         {{1, 1.5}},
         {{0, 1.25}, {1.25, 4}}},
        {"leading and trailing silence are no parts",
         {{3, kSilent}, {1, -20}, {2.5, -60}, {1, -20}, {4, -70}},
         {},
         {{0, 3}, {4, 6.5}, {7.5, 11.5}},
         {{3 - m, 4 + m}, {6.5 - m, 7.5 + m}}},
        {"a short lead-in is left out too, with its margin kept",
         {{1, kSilent}, {1, -20}},
         {},
         {},
         {{1 - m, 2}}},
        {"silence throughout has no parts", {{5, kSilent}}, {}, {{0, 5}}, {}},
        {"no levels, no parts", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const SilenceSplit split = findSilences(levelsOf(c.pieces), c.rule);
        expectStretches(split.silences, c.silences, 1e-6, c.name);
        expectStretches(split.parts, c.parts, 1e-6, c.name);
    }
}

// The user's cuts: one dropped joins its two parts, one moved moves the parts' ends with
// it, and cuts that overlap or lie at an edge make no empty or silent part.
TEST(SilenceFinder, PartsFollowTheCutsTheUserKeeps) {
    const TimeStretch whole{1, 20};
    const struct {
        const char* name;
        Stretches cuts;
        Stretches parts;
    } cases[] = {
        {"three cuts",
         {{4, 6}, {9, 10}, {14, 17}},
         {{1, 4 + m}, {6 - m, 9 + m}, {10 - m, 14 + m}, {17 - m, 20}}},
        {"one dropped", {{4, 6}, {14, 17}}, {{1, 4 + m}, {6 - m, 14 + m}, {17 - m, 20}}},
        {"one moved, in any order",
         {{15, 18}, {4, 6}},
         {{1, 4 + m}, {6 - m, 15 + m}, {18 - m, 20}}},
        {"a cut of no length", {{8, 8}}, {{1, 8}, {8, 20}}},
        {"a short cut keeps half of it out", {{8, 8.2}}, {{1, 8.1}, {8.1, 20}}},
        {"overlapping cuts", {{4, 8}, {6, 10}}, {{1, 4 + m}, {10 - m, 20}}},
        {"cuts at the edges", {{0, 2}, {19, 25}}, {{2 - m, 19 + m}}},
        {"none", {}, {{1, 20}}},
    };
    for (const auto& c : cases)
        expectStretches(partsBetween(whole, c.cuts), c.parts, 1e-9, c.name);
}

// Trimming reads forward to the sound and backward from the end in growing stretches:
// a long silent tail is found all the same, and a range's own ends are kept.
TEST(SilenceFinder, TrimmedRangeIsTheSoundWithItsMargin) {
    fixture::TempFolder folder;
    const std::string path =
        fixture::soundWithPauses(folder, "tail.flac", {{2, 4}, {5, 6}}, 80, 8000, 1);
    const std::optional<LevelRange> whole = trimmedRange(path, {});
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->from, 2 - m, 0.02);
    ASSERT_TRUE(whole->to);
    EXPECT_NEAR(*whole->to, 6 + m, 0.02);

    const std::optional<LevelRange> part = trimmedRange(path, {3, 5.5});
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->from, 3, 0.001);
    EXPECT_EQ(part->to, 5.5) << "the sound goes on to the range's end";
    const std::optional<LevelRange> toEnd =
        trimmedRange(fixture::soundWithPauses(folder, "loud-end.flac", {{1, 3}}, 3, 8000, 1), {});
    ASSERT_TRUE(toEnd);
    EXPECT_FALSE(toEnd->to);

    EXPECT_FALSE(trimmedRange(path, {40, 70})) << "silent throughout";
    EXPECT_FALSE(trimmedRange(folder.file("missing.flac"), {}));
    EXPECT_FALSE(trimmedRange(path, {}, kSilenceThresholdDb, m, [] { return true; }));
}

} // namespace
