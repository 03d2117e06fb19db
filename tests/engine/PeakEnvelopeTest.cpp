// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakEnvelope.h"

#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Checks computePeakEnvelope on files generated with FFmpeg. Inputs without sound and a cancelled
// token must give an empty envelope, while a plain tone must give columns that match its decoded
// peaks. For a long file the test collects the looks handed to the callback and holds the first of
// them and the returned envelope to the same shape through expectHalves.
TEST(PeakEnvelope, EmptyForFilesWithoutSoundAndWhenCancelled) {
    fixture::TempFolder folder;
    std::stop_source go, cancelled;
    // Stopped before any call is made, so the same tone that gives 100 columns with the live token
    // must give none with this one.
    cancelled.request_stop();
    const std::string tone = fixture::tone(folder, "tone.flac", 2, 44100, 1);
    const std::string text = folder.file("notes.txt");
    ASSERT_TRUE(
        fixture::runFfmpeg("-f lavfi -i color=s=32x32:d=1 '" + folder.file("pic.mkv") + "'"));
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not media\n", f);
    std::fclose(f);
    EXPECT_TRUE(computePeakEnvelope(folder.file("missing.wav"), 100, go.get_token()).empty());
    EXPECT_TRUE(computePeakEnvelope(text, 100, go.get_token()).empty());
    EXPECT_TRUE(computePeakEnvelope(folder.file("pic.mkv"), 100, go.get_token()).empty());
    EXPECT_TRUE(computePeakEnvelope(tone, 100, cancelled.get_token()).empty());
    const PeakEnvelope envelope = computePeakEnvelope(tone, 100, go.get_token());
    ASSERT_EQ(envelope.columns(), 100);
    EXPECT_NEAR(envelope.seconds, 2.0, 0.01);
    // The columns hold the peaks the file really has.
    const float peak = fixture::decode(tone).peak(0.5, 1.5);
    // Guards the two comparisons below: if the decoded peak were close to zero, an envelope of
    // nothing but zeros would pass within 0.01.
    ASSERT_GT(peak, 0.05f);
    EXPECT_NEAR(envelope.high[50], peak, 0.01f);
    EXPECT_NEAR(envelope.low[50], -peak, 0.01f);
}

// Silent in the first half, a loud tone in the second: true of every look at it.
void expectHalves(const PeakEnvelope& envelope) {
    const int n = envelope.columns();
    for (int c = 0; c < n; ++c) {
        // With 200 columns, 0 to 89 must be silent and 111 to 199 loud. Columns 90 to 110, around
        // the change at 75 s, are left unchecked because a coarse look need not place the edge
        // exactly.
        if (c < n * 45 / 100) {
            EXPECT_LT(envelope.high[c], 0.01f) << c;
        } else if (c > n * 55 / 100) {
            EXPECT_GT(envelope.high[c], 0.7f) << c;
            EXPECT_LT(envelope.low[c], -0.7f) << c;
        }
    }
}

TEST(PeakEnvelope, ALongFileShowsACoarseLookFirstThenFillsInFromTheLeft) {
    fixture::TempFolder folder;
    const std::string path = folder.file("long.flac");
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i 'aevalsrc=0.8*sin(2*PI*440*t)*gte(t\\,75):s=8000:d=150' '" + path + "'"));
    std::vector<PeakEnvelope> looks;
    // Each look is copied into the vector, so later ones can be compared with it after the call
    // has returned.
    const PeakEnvelope envelope = computePeakEnvelope(
        path, 200, {}, [&](const PeakEnvelope& look) { looks.push_back(look); });

    ASSERT_FALSE(looks.empty());
    const PeakEnvelope& coarse = looks.front();
    ASSERT_EQ(coarse.columns(), 200);
    EXPECT_EQ(coarse.exactColumns, 0);
    EXPECT_NEAR(coarse.seconds, 150, 0.5);
    expectHalves(coarse);
    for (std::size_t i = 1; i < looks.size(); ++i) {
        EXPECT_GE(looks[i].exactColumns, looks[i - 1].exactColumns);
        // The callback gets unfinished looks only; the complete envelope comes as the return
        // value.
        EXPECT_FALSE(looks[i].complete());
    }
    EXPECT_TRUE(envelope.complete());
    EXPECT_NEAR(envelope.seconds, 150, 0.01);
    expectHalves(envelope);
}

} // namespace
