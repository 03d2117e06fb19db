// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakEnvelope.h"

#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(PeakEnvelope, EmptyForFilesWithoutSoundAndWhenCancelled) {
    fixture::TempFolder folder;
    std::stop_source go, cancelled;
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
    ASSERT_GT(peak, 0.05f);
    EXPECT_NEAR(envelope.high[50], peak, 0.01f);
    EXPECT_NEAR(envelope.low[50], -peak, 0.01f);
}

} // namespace
