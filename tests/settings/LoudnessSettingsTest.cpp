// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessSettings.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Checks that loudness options survive the way from ini text to LoudnessOptions and back. Both
// tests compare through Shown, a reduced view that leaves out a target nobody uses. The first
// feeds hand-written sections to the reader, the second sends options through the writer and reads
// them again.
struct Shown {
    bool replayGain;
    AlbumRule album;
    bool normalise;
    double target;
};

Shown shown(const LoudnessOptions& options) {
    // With normalise off the target counts as 0, so options that differ only in an unused target
    // compare equal.
    return {options.replayGain, options.album, options.normalise,
            options.normalise ? options.targetLufs : 0};
}

// Targets are compared exactly, which suits the values used here: -23, -14.5 and -16.5 all have
// exact binary forms.
bool operator==(const Shown& a, const Shown& b) {
    return a.replayGain == b.replayGain && a.album == b.album && a.normalise == b.normalise &&
           a.target == b.target;
}

TEST(LoudnessSettings, ReadsTheSectionAndTakesAnythingElseAsOff) {
    // "album" sets two fields, the switch and AlbumRule::AllTasks, while "track" leaves the album
    // rule at None. A number must stand alone and fit: "-16dB" and 3 both leave normalise off.
    const struct {
        const char* text;
        Shown expected;
    } cases[] = {
        {"[Info]\nPath=/x\n", {false, AlbumRule::None, false, 0}},
        {"[Loudness]\nReplayGain=track\n", {true, AlbumRule::None, false, 0}},
        {"[LOUDNESS]\nreplaygain=album\nnormalise=-23\n", {true, AlbumRule::AllTasks, true, -23}},
        {"[Loudness]\nNormalise=-14.5\n", {false, AlbumRule::None, true, -14.5}},
        {"[Loudness]\nReplayGain=loud\nNormalise=3\n", {false, AlbumRule::None, false, 0}},
        {"[Loudness]\nReplayGain=off\nNormalise=off\n", {false, AlbumRule::None, false, 0}},
        {"[Loudness]\nNormalise=-16dB\n", {false, AlbumRule::None, false, 0}},
        {"[Loudness]\nNormalise=\n", {false, AlbumRule::None, false, 0}},
    };
    fixture::TempFolder folder;
    const IniFile file(folder.path() / "settings.ini");
    // Nothing has been written yet, so this covers a settings file that does not exist.
    EXPECT_TRUE(shown(readLoudnessSettings(file)) == (Shown{false, AlbumRule::None, false, 0}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_TRUE(shown(readLoudnessSettings(file)) == c.expected);
    }
}

TEST(LoudnessSettings, WrittenChoicesReadBackBesideTheFolderEntry) {
    fixture::TempFolder folder;
    const IniFile file(folder.path() / "settings.ini");
    ASSERT_TRUE(file.setValue("Info", "Path", "/srv/Out"));
    // All choices go into the same file, so each write must replace the one before; the last has
    // to turn off what was on.
    for (const Shown choice :
         {Shown{true, AlbumRule::AllTasks, true, -23}, Shown{true, AlbumRule::None, false, 0},
          Shown{false, AlbumRule::None, true, -16.5}, Shown{false, AlbumRule::None, false, 0}}) {
        LoudnessOptions options;
        options.replayGain = choice.replayGain;
        options.album = choice.album;
        options.normalise = choice.normalise;
        // An unused target is written as -16 rather than 0, and shown() hides the difference when
        // the options are compared.
        options.targetLufs = choice.normalise ? choice.target : -16;
        ASSERT_TRUE(writeLoudnessSettings(file, options));
        EXPECT_TRUE(shown(readLoudnessSettings(file)) == choice);
        EXPECT_EQ(file.value("Info", "Path"), "/srv/Out");
    }
}

} // namespace
