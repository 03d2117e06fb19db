// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's progress line: what it says, and that it fits on its line.

#include "ProgressLine.h"

#include <gtest/gtest.h>

// Compares exact strings for two steps: progress figures turned into a line of text, and a line
// cut to a terminal's width.
TEST(ProgressLine, SaysTheShareTheTasksAndTheTimes) {
    // Shared by all the cases: 150 of 400 seconds is 37.5% and shows as 37%, so the share is cut
    // down, not rounded.
    RunProgress run;
    run.secondsTotal = 400;
    run.secondsDone = 150;
    run.tasks = 8;
    run.ended = 2;
    run.running = 4;
    const struct {
        std::string input;
        int number;
        double elapsed;
        // 118 s left reads as 2 min and 33 s as 35 s, while 4 s gets words instead of a number.
        std::optional<double> left;
        const char* text;
    } cases[] = {
        {"", 0, 42, 118,
         "37% has completed  (2 of 8 tasks done, 4 running, 0:42 elapsed, "
         "about 2 min left)"},
        // No estimate yet at the start.
        {"", 0, 0.4, std::nullopt,
         "37% has completed  (2 of 8 tasks done, 4 running, 0:00 "
         "elapsed)"},
        {"song.wav", 3, 3725, 5400,
         "song.wav   37% has completed  (input 3 of 8, 1:02:05 "
         "elapsed, about 1 h 30 min left)"},
        {"", 0, 61, 33,
         "37% has completed  (2 of 8 tasks done, 4 running, 1:01 elapsed, about "
         "35 s left)"},
        {"", 0, 61, 4,
         "37% has completed  (2 of 8 tasks done, 4 running, 1:01 elapsed, a few "
         "seconds left)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progressLineText({run, c.input, c.number, c.elapsed, c.left}), c.text);
    }
    // The last value, 40, takes the place of the 37% that run alone would give, and the task
    // counts drop out.
    EXPECT_EQ(progressLineText({run, "", 0, 12, std::nullopt, 40}),
              "Measuring loudness   40%  (0:12 elapsed)");
}

TEST(ProgressLine, IsCutOneShortOfTheTerminalsEdgeCountingCharacters) {
    EXPECT_EQ(fittedToColumns("short", 80), "short");
    EXPECT_EQ(fittedToColumns("abcdef", 5), "abcd");
    // "é" and "ü" are two bytes each but one column.
    EXPECT_EQ(fittedToColumns("\xc3\xa9t\xc3\xbc"
                              "de",
                              4),
              "\xc3\xa9t\xc3\xbc");
    // One less than one column would leave nothing, yet one character is kept.
    EXPECT_EQ(fittedToColumns("abc", 1), "a");
}
