// SPDX-License-Identifier: GPL-3.0-or-later
// Cue sheets on the command line: a sheet, or a folder holding one beside its image, gives
// the image's tracks.

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace cli_fixture;

namespace {

// INDEX times are minutes:seconds:frames, 75 frames to a second, so the tracks start at frames 0,
// 75 and 180 (2 * 75 + 30). The sample counts below follow from these, and no track has a
// PERFORMER of its own.
const char* const kSheet = "PERFORMER \"The Band\"\nTITLE \"The Album\"\n"
                           "FILE \"album.flac\" WAVE\n"
                           "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                           "  TRACK 02 AUDIO\n    TITLE \"Two: Live\"\n    INDEX 01 00:01:00\n"
                           "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 01 00:02:30\n";

// Sorted because directory_iterator gives no fixed order; it throws when the folder does not
// exist.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(CliTest, AFolderOfAnImageAndItsSheetGivesTheTracks) {
    fs::create_directories(dir / "album");
    fs::create_directories(dir / "out");
    // At 44100 Hz a frame is exactly 588 samples, and 4 s reaches past the last INDEX at 2.4 s.
    makeAudio("album/album.flac", 4, 44100, 2, "-c:a flac");
    // The temporary stream closes at the end of the statement, so the sheet is on disk before the
    // command runs.
    std::ofstream(dir / "album/album.cue") << kSheet;
    const CliRun run = cli("convert -p flac -o out album");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(filesIn(dir / "out"),
              (std::vector<std::string>{"01 One.flac", "02 Two: Live.flac", "03 Three.flac"}));
    // Track 2 runs to the start of track 3: 105 frames, 61740 samples. Track 3 has no successor
    // and takes the rest of the image, 70560.
    EXPECT_EQ(decoded("out/02 Two: Live.flac").samples, (180 - 75) * 588);
    EXPECT_EQ(decoded("out/03 Three.flac").samples, 4 * 44100 - 180 * 588);
    EXPECT_EQ(decoded("out/03 Three.flac").tags.at("artist"), "The Band");

    // Named on its own, with a pattern of the tracks' tags and Windows-safe names.
    const CliRun named = cli("convert -p wav -o out --windows-safe "
                             "-n '{albumartist} - {track:02} {title}' album/album.cue");
    EXPECT_EQ(named.exitCode, 0) << named.err;
    // The colon kept in the first run's name becomes an underscore here.
    EXPECT_TRUE(fs::exists(dir / "out/The Band - 02 Two_ Live.wav"));
}

TEST_F(CliTest, ASheetWhoseFileIsMissingIsRefusedNamingIt) {
    fs::create_directories(dir / "out");
    makeAudio("song.wav", 1);
    std::ofstream(dir / "lost.cue") << kSheet;
    const CliRun run = cli("convert -o out lost.cue song.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("File:lost.cue is invalid! (its file album.flac is missing)"),
              std::string::npos)
        << run.err;
    // The refused sheet sets the exit code but does not stop song.wav, and leaves no output of its
    // own.
    EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"song.mp3"});
}

TEST_F(CliTest, AMergeOfASheetsTracksIsTheImageAgain) {
    fs::create_directories(dir / "out");
    makeAudio("album.flac", 4, 44100, 2, "-c:a flac");
    std::ofstream(dir / "album.cue") << kSheet;
    const CliRun run = cli("merge --cue -p flac -o out album.cue");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(filesIn(dir / "out"), (std::vector<std::string>{"album.cue", "album.flac"}));
    // 44100 + 61740 + 70560 samples: none lost or doubled at the joins.
    EXPECT_EQ(decoded("out/album.flac").samples, 4 * 44100);
    // The sheet written beside it marks the tracks where the image's sheet did, by their titles.
    const std::string sheet = readAll(dir / "out/album.cue");
    std::size_t at = 0;
    for (const char* mark :
         {"TITLE \"The Album\"", "TITLE \"One\"", "INDEX 01 00:00:00", "TITLE \"Two: Live\"",
          "INDEX 01 00:01:00", "TITLE \"Three\"", "INDEX 01 00:02:30"}) {
        // Each search starts at the previous hit, so the marks must come in this order; after one
        // miss, the later ones fail too.
        at = sheet.find(mark, at);
        EXPECT_NE(at, std::string::npos) << mark << " in\n" << sheet;
    }
}
