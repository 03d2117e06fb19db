// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeadingNumber.h"
#include "OutputName.h"
#include "TimeText.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string_view>

// Tables of awkward and ordinary texts fix what the time, number and file name helpers must
// return. Times are checked in both directions where the text is in its normal form, and in one
// direction where it is loose or too large. The path tests work on plain strings and create no
// files.
TEST(TimeText, WritesAndReadsHoursMinutesSeconds) {
    // Each row must hold both ways, so the texts are in the exact form the writer produces: 3725
    // is 3600 + 2 * 60 + 5, hence "01:02:05". Hours grow past two digits instead of rolling over
    // into days, as 360000 seconds show.
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},     {59, "00:00:59"},      {3725, "01:02:05"},
                 {86399, "23:59:59"}, {360000, "100:00:00"}, {7 * 3600 + 5, "07:00:05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(timeTextFromSeconds(c.seconds), c.text);
        EXPECT_EQ(secondsFromTimeText(c.text), c.seconds) << c.text;
    }
}

TEST(TimeText, ReadsLooseTexts) {
    // Fields need no padding: 3600 + 120 + 3 is 3723.
    EXPECT_EQ(secondsFromTimeText("1:2:3"), 3723);
    // Reading a field stops at the first character that is no digit, so "5x" counts as 5.
    EXPECT_EQ(secondsFromTimeText("00:01:5x"), 65);
    EXPECT_EQ(secondsFromTimeText(""), 0);
    // A text without colons is taken as seconds.
    EXPECT_EQ(secondsFromTimeText("42"), 42);
    // Negative times are written as zero, so they don't survive a round trip.
    EXPECT_EQ(timeTextFromSeconds(-5), "00:00:00");
}

// INT64_MAX seconds is exactly 2562047788015215:30:07. The text ending in :08 must therefore be
// clamped, while :06 must still come out exact, which rules out clamping too early. The other rows
// overflow in the hours, minutes or seconds field alone, and negative hours clamp to INT64_MIN.
TEST(TimeText, HugeValuesSaturateInsteadOfWrapping) {
    const struct {
        const char* text;
        long long seconds;
    } cases[] = {
        {"9999999999999999:00:00", INT64_MAX},
        {"2562047788015215:30:08", INT64_MAX}, // one second more than 64 bits hold
        {"2562047788015215:30:06", INT64_MAX - 1},
        {"00:00:99999999999999999999", INT64_MAX},
        {"00:999999999999999999:00", INT64_MAX},
        {"-9999999999999999:00:00", INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondsFromTimeText(c.text), c.seconds) << c.text;
}

TEST(LeadingNumber, AwkwardTextsReadOneWayEverywhere) {
    constexpr std::int64_t kMax = INT64_MAX, kMin = INT64_MIN;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // One text goes through all three readers, and their answers may differ. "1e3" is 1 as an
    // integer, which stops at the "e", but 1000 as a decimal; "12.9" is cut to 12, not rounded.
    // Beyond its range leadingInt clamps to the limits of int, while leadingInteger still holds
    // 2147483648.
    const struct {
        const char* text;
        std::int64_t integer;
        int small; // leadingInt
        double decimal;
    } cases[] = {
        {"", 0, 0, 0},
        {"42", 42, 42, 42},
        {" \t\n\v\f\r 7x", 7, 7, 7},
        {"+5", 5, 5, 5},
        {"-5 kbps", -5, -5, -5},
        {"--5", 0, 0, 0},
        {"+-5", 0, 0, 0},
        {"- 5", 0, 0, 0},
        {"12.9", 12, 12, 12.9},
        {"4,75", 4, 4, 4}, // a decimal comma is not read, whatever the locale
        {" .5", 0, 0, 0.5},
        {"1e3", 1, 1, 1000},
        {"0x1A", 0, 0, 0},
        {"inf", 0, 0, kInf},
        {"1e999", 1, 1, kInf},
        {"-1e999", -1, -1, -kInf},
        {"1e-999", 1, 1, 0},
        {"2147483648", 2147483648LL, INT_MAX, 2147483648.0},
        {"-2147483649", -2147483649LL, INT_MIN, -2147483649.0},
        {"9223372036854775807", kMax, INT_MAX, 9223372036854775807.0},
        {"9223372036854775808", kMax, INT_MAX, 9223372036854775808.0},
        {"-9223372036854775808", kMin, INT_MIN, -9223372036854775808.0},
        {"-99999999999999999999", kMin, INT_MIN, -1e20},
        {"\xef\xbc\x95", 0, 0, 0}, // a full-width digit is no digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(leadingInt(c.text), c.small) << c.text;
        // Exact comparison is intended: the infinite rows compare equal this way, whereas a
        // tolerance check would subtract infinities and get NaN.
        EXPECT_EQ(leadingDecimal(c.text), c.decimal) << c.text;
    }
    // Only the text's own length counts: no terminating zero is looked for.
    EXPECT_EQ(leadingInteger(std::string_view("123", 2)), 12);
    // The view covers "1.2" only; reading on to the 5 would give 1.25.
    EXPECT_EQ(leadingDecimal(std::string_view("1.25", 3)), 1.2);
}

TEST(OutputName, BuildsNamesFromFolderBaseNameAndExtension) {
    EXPECT_EQ(outputNameFor("/music/out", "/in/song.wma", ".mp3"), "/music/out/song.mp3");
    // A trailing slash on the folder isn't doubled, and only the last extension is replaced, so
    // ".live" stays.
    EXPECT_EQ(outputNameFor("/music/out/", "/in/song.live.flac", ".wma"),
              "/music/out/song.live.wma");
    EXPECT_EQ(outputNameFor("/out", "/in/README", ".mp3"), "/out/README.mp3");
    EXPECT_EQ(outputNameFor("/out", "noslash.ogg", ".mp3"), "/out/noslash.mp3");
    EXPECT_EQ(fileNameOf("/a/b/c.mp3"), "c.mp3");
    EXPECT_EQ(fileNameOf("c.mp3"), "c.mp3");
    // The only dot is the first character, so everything counts as extension and the base name is
    // empty.
    EXPECT_EQ(baseNameOf(".hidden"), "");
}

TEST(OutputName, SuffixGoesBeforeTheExtensionOfTheFileName) {
    EXPECT_EQ(suffixedName("/m/song.mp3", 0), "/m/song(0).mp3");
    EXPECT_EQ(suffixedName("/m/song.mp3", 12), "/m/song(12).mp3");
    // The dot belongs to the folder, not to the file name, so the suffix goes at the end and not
    // inside "a.b".
    EXPECT_EQ(suffixedName("/m/a.b/song", 1), "/m/a.b/song(1)");
    EXPECT_EQ(suffixedName("song.x.wma", 3), "song.x(3).wma");
}
