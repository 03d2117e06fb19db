// SPDX-License-Identifier: GPL-3.0-or-later
// The command examples of the README and of the manual page, read from those files, run as
// written by a newcomer: in a home folder with a music library and the files they name.

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace cli_fixture;

namespace {

const fs::path kSource = SORVANTA_SOURCE_DIR;

// The indented lines between the README's example markers.
std::vector<std::string> readmeExamples() {
    std::vector<std::string> examples;
    bool inside = false;
    for (const std::string& line : lines(readAll(kSource / "README.md"))) {
        if (line.rfind("<!-- sorvanta-cli examples", 0) == 0)
            inside = true;
        else if (line.rfind("<!-- end of sorvanta-cli examples", 0) == 0)
            inside = false;
        else if (inside && line.rfind("    ", 0) == 0)
            examples.push_back(line.substr(4));
    }
    return examples;
}

// The lines of the manual page's EXAMPLES section, as a terminal shows them.
std::vector<std::string> manualExamples(const fs::path& page) {
    std::vector<std::string> examples;
    bool inside = false;
    for (std::string line : lines(readAll(page))) {
        if (line.rfind(".SH", 0) == 0) {
            inside = line == ".SH EXAMPLES";
            continue;
        }
        if (!inside || line.empty() || line[0] == '.')
            continue;
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        line = std::regex_replace(line, std::regex(R"(\\\(aq)"), "'");
        line = std::regex_replace(line, std::regex(R"(\\e)"), "\\");
        examples.push_back(line);
    }
    return examples;
}

class ExamplesTest : public CliTest {
  protected:
    // The home folder: ~/Music holds two albums as people keep them, and the folder the
    // examples start in holds the loose files they name.
    void SetUp() override {
        fs::create_directories(dir / "bin");
        fs::create_symlink(SORVANTA_CLI, dir / "bin/sorvanta-cli");
        for (const char* album : {"Music/Ann/First", "Music/Bob/Second"})
            fs::create_directories(dir / album);
        tone("Music/Ann/First/01.flac", "-metadata artist=Ann -metadata album=First "
                                        "-metadata track=1 -metadata title=One");
        tone("Music/Ann/First/02.flac", "-metadata artist=Ann -metadata album=First "
                                        "-metadata track=2 -metadata title=Two");
        tone("Music/Bob/Second/track01", "-f flac -metadata artist=Bob -metadata title=Three");
        tone("Music/Bob/Second/04.mp3", "-metadata artist=Bob -metadata title=Four");
        ASSERT_TRUE(runFfmpeg("-f lavfi -i color=c=red:s=16x16 -frames:v 1 '" +
                              (dir / "Music/Ann/First/cover.jpg").string() + "'"));
        std::ofstream(dir / "Music/Ann/First/First.cue") << "FILE \"01.flac\" WAVE\n";
        std::ofstream(dir / "Music/Ann/First/rip.log") << "Exact Audio Copy\n";
        std::ofstream(dir / "Music/Bob/notes.nfo") << "  Second ...... 2001\n";
        for (const char* loose : {"a.flac", "b.flac", "part1.wav", "part2.wav", "part3.wav",
                                  "side-a.wav", "side-b.wav"})
            tone(loose, "");
        // A talk with a picture, long enough for a clip from the first minute on.
        ASSERT_TRUE(runFfmpeg("-f lavfi -i color=s=32x32:r=1 -f lavfi -i sine=r=8000 -t 95 "
                              "-c:v mpeg4 -c:a aac -shortest '" +
                              (dir / "talk.mp4").string() + "'"));
    }

    void tone(const std::string& name, const std::string& options) {
        ASSERT_TRUE(
            runFfmpeg("-f lavfi -i sine=d=0.5 " + options + " '" + (dir / name).string() + "'"));
    }

    // Runs one example with bash in the home folder; the outcome as a CliRun.
    CliRun run(const std::string& example) {
        std::ofstream(dir / "example.sh") << example << '\n';
        CliRun result;
        const fs::path out = dir / "example.out";
        const fs::path err = dir / "example.err";
        const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                    "' PATH='" + (dir / "bin").string() +
                                    "':\"$PATH\" bash -o pipefail example.sh > example.out "
                                    "2> example.err < /dev/null";
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readAll(out);
        result.err = readAll(err);
        return result;
    }

    void runAll(const std::vector<std::string>& examples) {
        ASSERT_GE(examples.size(), 3u) << "the examples were not found";
        for (const std::string& example : examples) {
            SCOPED_TRACE(example);
            EXPECT_NE(example.find("sorvanta-cli"), std::string::npos);
            const CliRun result = run(example);
            EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
            EXPECT_EQ(result.out.find("Failure"), std::string::npos) << result.out;
            EXPECT_EQ(result.err.find("invalid"), std::string::npos) << result.err;
        }
    }
};

TEST_F(ExamplesTest, TheReadmesExamplesRunAsWritten) {
    runAll(readmeExamples());
    EXPECT_TRUE(fs::exists(dir / "mp3/Ann/First/01 One.mp3"));
    EXPECT_TRUE(fs::exists(dir / "Music/wma/a.wma"));
}

TEST_F(ExamplesTest, TheManualsExamplesRunAsWritten) {
    runAll(manualExamples(kSource / "packaging/sorvanta-cli.1"));
    EXPECT_TRUE(fs::exists(dir / "album/side-a.wma"));
}

} // namespace
