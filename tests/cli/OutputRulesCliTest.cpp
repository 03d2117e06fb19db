// SPDX-License-Identifier: GPL-3.0-or-later
// Where sorvanta-cli puts its outputs and how scripts feed and read it.

#include "CliFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cli_fixture;

namespace {

std::vector<QJsonObject> jsonLines(const std::string& text) {
    std::vector<QJsonObject> objects;
    for (const std::string& line : lines(text)) {
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        objects.push_back(document.object());
    }
    return objects;
}

std::string text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString().toStdString();
}

// A folder argument mirrored under -o with names from tags; a re-run with --skip-existing
// converts only what is missing.
TEST_F(CliTest, TreeAndNamePatternAndSkipExisting) {
    fs::create_directories(dir / "in/a");
    fs::create_directories(dir / "in/b");
    fs::create_directory(dir / "out");
    makeAudio("in/a/song.flac", 0.5, 44100, 2,
              "-metadata artist='A/B' -metadata title=One -metadata track=3/9");
    makeAudio("in/b/song.flac", 0.5);
    std::ofstream(dir / "in/notes.txt") << "not media\n";
    const std::string rules = "convert -o out --tree in --name '{artist}/{track:02} {title}' ";
    const std::string first = "out/a/A_B/03 One.mp3";
    const std::string second = "out/b/Unknown/Unknown Unknown.mp3";

    const CliRun run = cli(rules + "in");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Completed: " + first + "\nCompleted: " + second + "\n");
    EXPECT_NEAR(decoded(first).seconds(), 0.5, 0.01);
    EXPECT_NEAR(decoded(second).seconds(), 0.5, 0.01);

    fs::remove(dir / second);
    const CliRun again = cli(rules + "--skip-existing --json in");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    const std::vector<QJsonObject> results = jsonLines(again.out);
    ASSERT_EQ(results.size(), 3u) << again.out;
    // The text beside the music is left out, and says so.
    EXPECT_EQ(text(results[0], "status"), "not media");
    EXPECT_EQ(text(results[0], "input"), "in/notes.txt");
    EXPECT_EQ(text(results[1], "status"), "skipped");
    EXPECT_EQ(text(results[1], "output"), first);
    EXPECT_EQ(text(results[2], "status"), "completed");
    EXPECT_EQ(text(results[2], "input"), "in/b/song.flac");
    EXPECT_EQ(text(results[2], "output"), second);
    EXPECT_TRUE(results[2].value("reason").isNull());
    EXPECT_NEAR(results[2].value("seconds").toDouble(), 0.5, 0.01);
    EXPECT_EQ(results[2].value("output_size").toInteger(),
              static_cast<qint64>(fs::file_size(dir / second)));
    EXPECT_EQ(results[2].value("input_size").toInteger(),
              static_cast<qint64>(fs::file_size(dir / "in/b/song.flac")));
    EXPECT_FALSE(fs::exists(dir / "out/b/Unknown/Unknown Unknown(0).mp3"));

    const CliRun next = cli("convert --next-to-source in/a/song.flac");
    EXPECT_EQ(next.out, "Completed: in/a/song.mp3\n");
}

// A damaged source completes with what decodes and says so, on stderr and in the JSON
// line, and the run still exits with 0.
// {part} numbers the parts of each file; a file converted whole has no part in its name.
TEST_F(CliTest, PartsAreNamedByTheirNumber) {
    fixture::soundWithPauses(folder, "talk.flac", {{1, 3}, {6, 10}, {12.5, 15.5}}, 18);
    fixture::soundWithPauses(folder, "show.flac", {{0, 2}, {5, 6}}, 6);
    const std::string pattern = " --name '{filename} - {part:02}' ";
    const CliRun run =
        cli("convert -p flac -o out --split-silence" + pattern + "talk.flac show.flac");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Completed: out/talk - 01.flac\nCompleted: out/talk - 02.flac\n"
                       "Completed: out/talk - 03.flac\nCompleted: out/show - 01.flac\n"
                       "Completed: out/show - 02.flac\n");
    // Each number is the part's place in time: the sound between two pauses.
    const double margin = 0.25;
    const struct {
        const char* name;
        double seconds;
    } outputs[] = {{"out/talk - 01.flac", 2 + 2 * margin},
                   {"out/talk - 02.flac", 4 + 2 * margin},
                   {"out/talk - 03.flac", 3 + 2 * margin},
                   {"out/show - 01.flac", 2 + margin},
                   {"out/show - 02.flac", 1 + margin}};
    for (const auto& output : outputs)
        EXPECT_NEAR(decoded(output.name).seconds(), output.seconds, 0.05) << output.name;

    // The whole file is named without a part; a range of it is its part 1.
    makeAudio("song.flac", 0.5);
    const CliRun whole = cli("convert -p flac -o whole" + pattern + "song.flac");
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.out, "Completed: whole/song.flac\n");
    EXPECT_NEAR(decoded("whole/song.flac").seconds(), 0.5, 0.02);
    const CliRun range = cli("convert -p flac -o range -s 0 -t 0.25" + pattern + "song.flac");
    ASSERT_EQ(range.exitCode, 0) << range.err;
    EXPECT_EQ(range.out, "Completed: range/song - 01.flac\n");
    EXPECT_NEAR(decoded("range/song - 01.flac").seconds(), 0.25, 0.02);
}

TEST_F(CliTest, ADamagedSourceCompletesWithAWarning) {
    const std::string cut = makeAudio("cut.flac", 2, 44100, 1, "-c:a flac");
    fs::resize_file(cut, fs::file_size(cut) / 2); // the header still says 2 s
    makeAudio("whole.wav", 0.5);
    fs::create_directory(dir / "again");

    const CliRun run = cli("convert --json cut.flac whole.wav");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<QJsonObject> results = jsonLines(run.out);
    ASSERT_EQ(results.size(), 2u) << run.out;
    EXPECT_EQ(text(results[0], "status"), "completed");
    const std::string warning = text(results[0], "warning");
    EXPECT_EQ(warning.rfind("damaged source: ", 0), 0u) << warning;
    EXPECT_NE(warning.find(" s of 2.00 s decoded"), std::string::npos) << warning;
    EXPECT_TRUE(results[1].value("warning").isNull());
    EXPECT_EQ(run.err, "sorvanta-cli: cut.flac: warning: " + warning + "\n");

    const CliRun human = cli("convert -o again cut.flac");
    EXPECT_EQ(human.exitCode, 0);
    EXPECT_EQ(human.out, "Completed: again/cut.mp3\n");
    EXPECT_EQ(human.err, "sorvanta-cli: cut.flac: warning: " + warning + "\n");
}

// Lists of any length from a file or standard input; NUL-separated names may hold newlines,
// and every name, UTF-8 or not, comes back in the JSON lines.
TEST_F(CliTest, FilesFromListsAndJsonNames) {
    const std::vector<std::string> names = {"new\nline \"q\".wav", "plain.wav", "bad\xff.wav"};
    std::string list;
    for (const std::string& name : names) {
        makeAudio(name, 0.3);
        list += name + '\0';
    }
    std::ofstream(dir / "list.bin", std::ios::binary) << list;
    ASSERT_TRUE(shell("'" SORVANTA_CLI "' convert --files-from - -0 --json --skip-existing "
                      "< list.bin > json.txt"));
    const std::string out = readAll(dir / "json.txt");
    const std::vector<QJsonObject> results = jsonLines(out);
    ASSERT_EQ(results.size(), 3u) << out;
    EXPECT_EQ(text(results[0], "input"), names[0]);
    EXPECT_EQ(text(results[0], "output"), "./new\nline \"q\".mp3");
    EXPECT_EQ(text(results[1], "status"), "completed");
    // A byte that is not UTF-8 is a lone surrogate, as Python's surrogateescape reads it.
    EXPECT_NE(out.find("\"input\":\"bad\\udcff.wav\""), std::string::npos) << out;
    for (const std::string& name : names)
        EXPECT_NEAR(decoded(name.substr(0, name.size() - 4) + ".mp3").seconds(), 0.3, 0.01);

    // One a line from a file; an empty line is no name, a line's CR (a list written on
    // Windows) no part of it; a file listed twice is one input; all three exist by now.
    std::ofstream(dir / "list.txt") << "plain.wav\r\n\nplain.wav\n";
    const CliRun run = cli("convert --files-from list.txt --skip-existing");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Skipped: ./plain.mp3\n");

    // Nothing listed is nothing to do.
    std::ofstream(dir / "empty.txt") << "";
    const CliRun empty = cli("convert --files-from empty.txt");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
}

TEST_F(CliTest, OutputRuleUsageErrors) {
    makeAudio("a.wav", 0.2);
    makeAudio("b.wav", 0.2);
    for (const char* arguments :
         {"convert --next-to-source --tree . a.wav", "convert --name '{nope}' a.wav",
          "convert --name '{title' a.wav", "convert -0 a.wav", "merge --skip-existing a.wav b.wav",
          "convert --files-from missing.list", "convert --tree '' a.wav",
          "convert --cover-size 8 a.wav", "convert --cover-size big a.wav"}) {
        SCOPED_TRACE(arguments);
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "a.mp3"));
}

// info --json: one object a line per FILE, numbers in their units, null for what a file
// lacks, and the reason of a refused file.
TEST_F(CliTest, InfoAsJsonLines) {
    makeAudio("mono.wav", 1.5, 22050, 1);
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                          "sine=sample_rate=48000 -t 1 -c:v mpeg4 -c:a aac -ac 2 '" +
                          folder.file("clip.mp4") + "'"));
    std::ofstream(dir / "notes.mp3") << "not media at all";
    const CliRun run = cli("info --json --loudness mono.wav notes.mp3 clip.mp4");
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<QJsonObject> shown = jsonLines(run.out);
    ASSERT_EQ(shown.size(), 3u) << run.out;
    EXPECT_EQ(text(shown[0], "input"), "mono.wav");
    EXPECT_EQ(text(shown[0], "status"), "ok");
    EXPECT_NEAR(shown[0].value("seconds").toDouble(), 1.5, 0.001);
    EXPECT_TRUE(shown[0].value("video").isNull());
    const QJsonObject audio = shown[0].value("audio").toObject();
    EXPECT_EQ(audio.value("sample_rate").toInt(), 22050);
    EXPECT_EQ(audio.value("channels").toInt(), 1);
    EXPECT_EQ(audio.value("bit_rate").toInt(), 352800);
    EXPECT_LT(shown[0].value("loudness").toObject().value("integrated").toDouble(), 0);
    EXPECT_EQ(text(shown[1], "status"), "invalid");
    EXPECT_EQ(text(shown[1], "reason"), "not a media file FFmpeg can read");
    const QJsonObject video = shown[2].value("video").toObject();
    EXPECT_EQ(video.value("width").toInt(), 320);
    EXPECT_EQ(video.value("height").toInt(), 240);
    EXPECT_DOUBLE_EQ(video.value("frame_rate").toDouble(), 25);
    EXPECT_EQ(shown[2].value("audio").toObject().value("sample_rate").toInt(), 48000);
    EXPECT_EQ(run.err, "File:notes.mp3 is invalid! (not a media file FFmpeg can read)\n");
}

} // namespace
