// SPDX-License-Identifier: GPL-3.0-or-later
// sorvanta-cli on a music folder as people keep one: albums with their cover pictures, cue
// sheets, rip logs and notes, code beside the music, files without an extension.

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace cli_fixture;

namespace {

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class LibraryTest : public CliTest {
  protected:
    void SetUp() override {
        for (const char* album : {"Alpha", "Beta", "Gamma"})
            fs::create_directories(dir / "Music" / album);
        song("Alpha/01 One.flac", "-metadata artist=Ann -metadata album=Alpha -metadata title=One");
        song("Alpha/02 Two.flac", "-metadata artist=Ann -metadata album=Alpha -metadata title=Two");
        picture("Alpha/cover.jpg", "red");
        text("Alpha/Alpha.cue",
             "FILE \"01 One.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        text("Alpha/rip.log", "Exact Audio Copy V1.0\nTrack  1\n  Copy CRC 1234ABCD\n");
        text("Alpha/info.nfo", "  Album ...... Alpha\n");
        // A FLAC without an extension, and an MP3 with its own picture.
        song("Beta/track01",
             "-f flac -metadata artist=Bob -metadata album=Beta -metadata title=Three");
        picture("Beta/own.png", "yellow");
        ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=d=0.5 -i '" + path("Beta/own.png") +
                              "' -map 0 -map 1 -c:v copy -disposition:v attached_pic "
                              "-metadata artist=Bob -metadata album=Beta -metadata title=Four '" +
                              path("Beta/04 Four.mp3") + "'"));
        fs::remove(dir / "Music/Beta/own.png");
        picture("Beta/Folder.PNG", "green");
        song("Gamma/a.ogg", "-c:a libvorbis -metadata artist=Cy -metadata album=Gamma "
                            "-metadata album_artist=Various -metadata title=Five");
        picture("Gamma/front.jpg", "blue");
        std::string code = "export const tau = 6.283;\n";
        for (int i = 0; i < 300; ++i)
            code += "export function f" + std::to_string(i) + "(g: string) { return g; }\n";
        text("Gamma/player.ts", code);
    }

    std::string path(const std::string& relative) { return (dir / "Music" / relative).string(); }
    void song(const std::string& relative, const std::string& options) {
        ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=d=0.5 " + options + " '" + path(relative) + "'"));
    }
    void picture(const std::string& relative, const std::string& colour) {
        ASSERT_TRUE(runFfmpeg("-f lavfi -i color=c=" + colour + ":s=32x32 -frames:v 1 '" +
                              path(relative) + "'"));
    }
    void text(const std::string& relative, const std::string& content) {
        std::ofstream(path(relative), std::ios::binary) << content;
    }
};

// `find` lists every folder and then its files; a folder is named twice more. Each audio
// file becomes one output with its tags and the right cover, and the rest is counted out.
TEST_F(LibraryTest, AWholeLibraryConvertsOnceWithCoversAndExitsWithZero) {
    ASSERT_TRUE(shell("{ find Music -print0; printf 'Music/Beta\\0Music/Beta/\\0'; } > list"));
    const CliRun run = cli("convert --files-from list -0 -o out --name "
                           "'{albumartist}/{album}/{title}'");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Alpha.cue stands for its one track, 01 One.flac.
    EXPECT_EQ(run.err, "sorvanta-cli: 6 files that are not audio were left out\n"
                       "sorvanta-cli: created the output folder out\n");
    const struct {
        const char* output;
        const char* title;
        const char* cover; // the picture it must hold, of the source folder; none: its own
    } outputs[] = {
        {"out/Ann/Alpha/One.mp3", "One", "Alpha/cover.jpg"},
        {"out/Ann/Alpha/Two.mp3", "Two", "Alpha/cover.jpg"},
        {"out/Bob/Beta/Three.mp3", "Three", "Beta/Folder.PNG"},
        {"out/Bob/Beta/Four.mp3", "Four", nullptr},
        {"out/Various/Gamma/Five.mp3", "Five", "Gamma/front.jpg"},
    };
    EXPECT_EQ(lines(run.out).size(), std::size(outputs)) << run.out;
    const std::vector<std::uint8_t> ownPicture = decoded("Music/Beta/04 Four.mp3").picture;
    ASSERT_FALSE(ownPicture.empty());
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.output);
        EXPECT_NE(run.out.find(std::string("Completed: ") + o.output + "\n"), std::string::npos);
        fixture::Decoded d = decoded(o.output);
        EXPECT_NEAR(d.seconds(), 0.5, 0.03);
        EXPECT_EQ(d.tags["title"], o.title);
        EXPECT_EQ(d.picture, o.cover ? bytesOf(path(o.cover)) : ownPicture);
    }
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "out"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, std::size(outputs));
}

// The folder's cover goes into every format that holds a picture, copies included.
TEST_F(LibraryTest, TheFolderCoverGoesIntoEveryFormatThatHoldsOne) {
    const std::vector<std::uint8_t> cover = bytesOf(path("Alpha/cover.jpg"));
    for (const char* profile : {"flac", "ogg", "opus", "aac", "wma", "copy"}) {
        SCOPED_TRACE(profile);
        const std::string folder = std::string("out-") + profile;
        const CliRun run = cli(std::string("convert -p ") + profile + " -o " + folder +
                               " 'Music/Alpha/01 One.flac'");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(lines(run.out).size(), 1u) << run.out;
        const std::string output =
            run.out.substr(std::string("Completed: ").size(),
                           run.out.size() - 1 - std::string("Completed: ").size());
        EXPECT_EQ(decoded(output).picture, cover) << output;
    }
}

// The folder's picture is not taken when the user says so, a picture of another name is
// never taken, and a file the user names is tried and reported whatever it holds.
TEST_F(LibraryTest, FolderCoversCanBeTurnedOffAndNamedFilesAreStillReported) {
    const CliRun off = cli("convert -o off --no-folder-cover Music/Alpha");
    EXPECT_EQ(off.exitCode, 0) << off.err;
    EXPECT_TRUE(decoded("off/01 One.mp3").picture.empty());
    EXPECT_TRUE(decoded("off/02 Two.mp3").picture.empty());

    // Asked for, a cover larger than the size is scaled down, still a JPEG.
    const CliRun small = cli("convert -o small --cover-size 16 'Music/Alpha/01 One.flac'");
    EXPECT_EQ(small.exitCode, 0) << small.err;
    const std::vector<std::uint8_t> scaled = decoded("small/01 One.mp3").picture;
    ASSERT_GT(scaled.size(), 3u);
    EXPECT_NE(scaled, bytesOf(path("Alpha/cover.jpg")));
    EXPECT_EQ(scaled[0], 0xff);
    EXPECT_EQ(scaled[1], 0xd8);

    fs::rename(dir / "Music/Alpha/cover.jpg", dir / "Music/Alpha/back.jpg");
    const CliRun other = cli("convert -o other 'Music/Alpha/01 One.flac'");
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_TRUE(decoded("other/01 One.mp3").picture.empty());

    const CliRun named = cli("convert -o named --json Music/Gamma/player.ts Music/Gamma");
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find("File:player.ts is invalid!"), std::string::npos) << named.err;
    EXPECT_NE(named.err.find("1 file that is not audio was left out"), std::string::npos)
        << named.err;
    EXPECT_NE(named.out.find("\"status\":\"not media\""), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("\"status\":\"completed\""), std::string::npos) << named.out;
}

// A file named again, by another name or through a link, is one source of a conversion;
// a merge takes it as often as it is named.
TEST_F(CliTest, ASourceNamedTwiceIsConvertedOnceAndMergedAsOftenAsNamed) {
    makeAudio("a.wav", 1);
    makeAudio("b.wav", 0.5);
    fs::create_hard_link(dir / "a.wav", dir / "same.wav");
    const CliRun converted = cli("convert a.wav ./a.wav b.wav same.wav . a.wav");
    EXPECT_EQ(converted.exitCode, 0) << converted.err;
    EXPECT_EQ(converted.out, "Completed: ./a.mp3\nCompleted: ./b.mp3\n");

    const CliRun merged = cli("merge -o joined a.wav b.wav ./a.wav");
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(lines(merged.out).size(), 3u) << merged.out;
    EXPECT_NEAR(decoded("joined/a.mp3").seconds(), 2.5, 0.001);
}

} // namespace
