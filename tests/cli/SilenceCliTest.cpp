// SPDX-License-Identifier: GPL-3.0-or-later
// Silences on the command line: an input split at them, a task's ends trimmed of them, and a
// cue sheet's hidden track taken on request.

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace cli_fixture;

namespace {

constexpr double kMargin = 0.25; // of each silence, kept with the sound
constexpr int kRate = 44100;

} // namespace

TEST_F(CliTest, SplitAtSilencesGivesOneOutputPerPart) {
    fixture::soundWithPauses(folder, "concert.flac", {{1, 3}, {6, 10}, {12.5, 15.5}, {20.5, 22.5}},
                             24);
    const CliRun run = cli("convert -p flac -o out --split-silence concert.flac");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const struct {
        const char* name;
        double seconds;
    } parts[] = {{"concert.flac", 2 + 2 * kMargin},
                 {"concert(0).flac", 4 + 2 * kMargin},
                 {"concert(1).flac", 3 + 2 * kMargin},
                 {"concert(2).flac", 2 + 2 * kMargin}};
    for (const auto& part : parts) {
        const fixture::Decoded sound = decoded(std::string("out/") + part.name);
        ASSERT_TRUE(sound.ok) << part.name;
        EXPECT_NEAR(sound.seconds(), part.seconds, 0.05) << part.name;
        // Each part is sound, not one of the pauses.
        EXPECT_GT(sound.peak(kMargin + 0.1, sound.seconds() - kMargin - 0.1), 0.4f) << part.name;
    }
    EXPECT_FALSE(fs::exists(dir / "out/concert(3).flac"));

    // A longer minimum keeps the shorter pauses inside the parts.
    const CliRun longer = cli("convert -p flac -o longer --split-silence=-50,4 concert.flac");
    ASSERT_EQ(longer.exitCode, 0) << longer.err;
    EXPECT_NEAR(decoded("longer/concert.flac").seconds(), 14.5 + 2 * kMargin, 0.05);
    EXPECT_NEAR(decoded("longer/concert(0).flac").seconds(), 2 + 2 * kMargin, 0.05);
    EXPECT_FALSE(fs::exists(dir / "longer/concert(1).flac"));

    // A threshold under the noise finds no silence: the sound is one part.
    const CliRun quiet = cli("convert -p flac -o quiet --split-silence=-80 concert.flac");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(decoded("quiet/concert.flac").samples, 24 * kRate);
    EXPECT_FALSE(fs::exists(dir / "quiet/concert(0).flac"));

    // Silence throughout has no part to cut out: the file is converted as it is, and said so.
    fixture::soundWithPauses(folder, "hiss.wav", {}, 3);
    const CliRun silent = cli("convert -p flac -o silent --split-silence hiss.wav");
    ASSERT_EQ(silent.exitCode, 0) << silent.err;
    EXPECT_NE(silent.err.find("hiss.wav: no sound above the silence"), std::string::npos)
        << silent.err;
    EXPECT_EQ(decoded("silent/hiss.flac").samples, 3 * kRate);
}

TEST_F(CliTest, SilenceOptionsRefuseWhatTheyCannotDo) {
    makeAudio("song.wav", 1);
    for (const char* arguments :
         {"merge --split-silence song.wav song.wav", "convert --split-silence=loud song.wav",
          "convert --split-silence=-120 song.wav", "convert --split-silence=-40,0 song.wav",
          "convert --split-silence=-40,2,1 song.wav"}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_FALSE(fs::exists(dir / "song.mp3")) << arguments;
    }
}

TEST_F(CliTest, TrimSilenceLeavesOutTheSilenceAtBothEnds) {
    fixture::soundWithPauses(folder, "talk.wav", {{1.5, 4.5}}, 7);
    fixture::soundWithPauses(folder, "jingle.wav", {{0, 1}}, 3);
    const CliRun run = cli("convert -p flac -o out --trim-silence --json talk.wav jingle.wav");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The lines give the range as trimmed.
    const std::vector<std::string> json = lines(run.out);
    ASSERT_EQ(json.size(), 2u) << run.out;
    EXPECT_NE(json[0].find("\"seconds\":3.5"), std::string::npos) << json[0];
    const fixture::Decoded talk = decoded("out/talk.flac");
    EXPECT_NEAR(talk.seconds(), 3 + 2 * kMargin, 0.03);
    EXPECT_LT(talk.peak(0, kMargin - 0.03), 0.01f) << "the margin before the sound";
    EXPECT_GT(talk.peak(kMargin + 0.03, kMargin + 0.1), 0.4f) << "the sound from its start";
    // Sound from the very start keeps its start.
    EXPECT_NEAR(decoded("out/jingle.flac").seconds(), 1 + kMargin, 0.03);

    // A merge trims each input on its own.
    const CliRun merged = cli("merge -p flac -o merged --trim-silence talk.wav jingle.wav");
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_NEAR(decoded("merged/talk.flac").seconds(), 3 + 2 * kMargin + 1 + kMargin, 0.05);

    // Without the option nothing is trimmed.
    ASSERT_EQ(cli("convert -p flac -o whole talk.wav").exitCode, 0);
    EXPECT_EQ(decoded("whole/talk.flac").samples, 7 * kRate);
}

TEST_F(CliTest, TheHiddenTrackIsTrackZeroOnlyWhenAsked) {
    makeAudio("album.flac", 6, kRate, 2, "-c:a flac");
    std::ofstream(dir / "album.cue")
        << "TITLE \"The Album\"\nFILE \"album.flac\" WAVE\n"
           "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:02:00\n"
           "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:04:00\n";
    ASSERT_EQ(cli("convert -p flac -o plain album.cue").exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "plain/00 album.flac"));
    EXPECT_EQ(decoded("plain/01 One.flac").samples, 2 * kRate);

    const CliRun run = cli("convert -p flac -o hidden --hidden-track album.cue");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(decoded("hidden/00 album.flac").samples, 2 * kRate);
    EXPECT_EQ(decoded("hidden/00 album.flac").tags.at("track").substr(0, 1), "0");
    EXPECT_EQ(decoded("hidden/01 One.flac").samples, 2 * kRate);
    EXPECT_EQ(decoded("hidden/02 Two.flac").samples, 2 * kRate);
}
