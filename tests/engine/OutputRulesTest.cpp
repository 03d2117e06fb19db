// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputRules.h"
#include "EngineRun.h"
#include "MediaFixture.h"
#include "MediaProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

OutputRules patterned(const std::string& pattern) {
    OutputRules rules;
    rules.namePattern = pattern;
    return rules;
}

TEST(OutputRules, NamesFromPatternsAndTags) {
    const NameTags tags = {{"artist", "AC/DC"},      {"album", "  Back in Black "},
                           {"title", "Hells Bells"}, {"track", "1/10"},
                           {"disc", "2/2"},          {"date", "1980-07-25"},
                           {"genre", "Rock"},        {"album_artist", "AC/DC"}};
    OutputRules windows = patterned("{artist}/{title}");
    windows.windowsSafe = true;
    OutputRules fallback = patterned("{artist}/{album}/{track:02} {title}");
    fallback.missingTag = "None";
    const struct {
        OutputRules rules;
        NameTags tags;
        std::string expected;
    } cases[] = {
        // The default is the source's base name in the output folder.
        {OutputRules{}, tags, "out/My Song.mp3"},
        {patterned("{albumartist}/{album}/{disc}-{track:02} {title}"), tags,
         "out/AC_DC/Back in Black/2-01 Hells Bells.mp3"},
        {patterned("{year} {genre} {track:3} {filename}"), tags, "out/1980 Rock 001 My Song.mp3"},
        // Missing tags take the fallback text, also where a width was asked for.
        {patterned("{artist}/{album}/{track:02} {title}"),
         {},
         "out/Unknown/Unknown/Unknown Unknown.mp3"},
        {fallback, {{"title", "x"}, {"artist", "   "}}, "out/None/None/None x.mp3"},
        // An album without an album artist is its artist's; a compilation's track keeps
        // its own artist.
        {patterned("{albumartist}/{album}"),
         {{"artist", "Nina"}, {"album", "A"}},
         "out/Nina/A.mp3"},
        {patterned("{albumartist}/{artist} - {title}"),
         {{"artist", "Nina"}, {"album_artist", "Various"}, {"compilation", "1"}, {"title", "t"}},
         "out/Various/Nina - t.mp3"},
        {patterned("{albumartist}"), {{"album_artist", " "}}, "out/Unknown.mp3"},
        // A tag cannot climb out of the output folder, hide a file or end in a space.
        {patterned("{artist}/{title}"),
         {{"artist", ".."}, {"title", "..hidden \x01 "}},
         "out/Unknown/hidden _.mp3"},
        {patterned("//{title}/"), {{"title", "t"}}, "out/t/Unknown.mp3"},
        {windows, {{"artist", "a:b"}, {"title", "Why?. "}}, "out/a_b/Why_.mp3"},
        {patterned("{title}?"), {{"title", "Why"}}, "out/Why?.mp3"},
        // A malformed pattern never reaches a name: the base name is used.
        {patterned("{nope}"), tags, "out/My Song.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruledOutputName(c.rules, "out", "/music/My Song.flac", c.tags, ".mp3"),
                  c.expected)
            << c.rules.namePattern;
}

// Windows opens a device, not a file, for CON, NUL, COM1, ... whatever the case and the
// extension, as file and as folder: --windows-safe alters them, and only them.
TEST(OutputRules, WindowsDeviceNamesAreAlteredInFileAndFolderParts) {
    OutputRules safe = patterned("{artist}/{title}");
    safe.windowsSafe = true;
    OutputRules plain = patterned("{artist}/{title}");
    const struct {
        const OutputRules& rules;
        const char* artist;
        const char* title;
        const char* expected;
    } cases[] = {
        {safe, "CON", "nul", "out/CON_/nul_.mp3"},
        {safe, "Aux.Live", "COM1.txt", "out/Aux_.Live/COM1_.txt.mp3"},
        {safe, "lpt9", "prn .x", "out/lpt9_/prn_ .x.mp3"},
        {safe, "COM0", "Lpt\xc2\xb9", "out/COM0_/Lpt\xc2\xb9_.mp3"},
        {safe, "CONSOLE", "COM10", "out/CONSOLE/COM10.mp3"},
        {safe, "xnul", "LPT", "out/xnul/LPT.mp3"},
        {plain, "CON", "NUL", "out/CON/NUL.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruledOutputName(c.rules, "out", "/m/x.flac",
                                  {{"artist", c.artist}, {"title", c.title}}, ".mp3"),
                  c.expected)
            << c.artist << "/" << c.title;

    // The source's own base name and a mirrored folder.
    OutputRules tree;
    tree.place = OutputPlace::sourceTree;
    tree.treeRoot = "/m";
    tree.windowsSafe = true;
    EXPECT_EQ(ruledOutputName(tree, "/out", "/m/aux/con.flac", {}, ".mp3"), "/out/aux_/con_.mp3");
    OutputRules flat;
    flat.windowsSafe = true;
    EXPECT_EQ(ruledOutputName(flat, "/out", "/m/COM1.txt.wav", {}, ".mp3"), "/out/COM1_.txt.mp3");
}

// {part}: a task's number among the parts of its file; a whole file has none, and the
// field leaves its name with the text that joins it.
TEST(OutputRules, PartFieldOfPartsAndOfAWholeFile) {
    const NameTags tags = {{"title", "Talk"}, {"album", "Day"}, {"genre", "Vol-"}};
    const struct {
        const char* pattern;
        int part;
        const char* expected;
    } cases[] = {
        {"{title} {part}", 2, "out/Talk 2.mp3"},
        {"{title} ({part:02})", 3, "out/Talk (03).mp3"},
        {"{part:03}. {title}", 12, "out/012. Talk.mp3"},
        {"{title} - {part}", 0, "out/Talk.mp3"},
        {"{title} ({part:02})", 0, "out/Talk.mp3"},
        {"{title} [{part}] live", 0, "out/Talk live.mp3"},
        {"{part:02}. {title}", 0, "out/Talk.mp3"},
        {"{album}/{part} - {title}", 0, "out/Day/Talk.mp3"},
        {"{title}{part}", 0, "out/Talk.mp3"},
        {"{title} part {part}", 0, "out/Talk part.mp3"},
        {"{album}-{part}", 0, "out/Day.mp3"},
        // Only the pattern's text goes: a tag's own "-" stays.
        {"{genre}{part}", 0, "out/Vol-.mp3"},
        // Nothing else to name it: the missing-tag text, as for an empty name.
        {"{part}", 0, "out/Unknown.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruledOutputName(patterned(c.pattern), "out", "/m/rec.flac", tags, ".mp3",
                                  kFileNameLimit, {}, c.part),
                  c.expected)
            << c.pattern << " part " << c.part;
    EXPECT_EQ(patternError("{part:02} {part}"), "");
    EXPECT_NE(patternError("{part:x}"), "");
}

// Parts are numbered per file in the order they start, whatever the list's order.
TEST(OutputRules, PartNumbersOfARun) {
    const std::string here = fs::current_path().string();
    const struct {
        const char* what;
        std::vector<SourceCut> cuts;
        std::vector<int> expected;
    } cases[] = {
        {"three parts of one file, added out of order",
         {{"/m/rec.flac", 600, false}, {"/m/rec.flac", 0, false}, {"/m/rec.flac", 1200, false}},
         {2, 1, 3}},
        {"the whole file", {{"/m/rec.flac", 0, true}}, {0}},
        {"one range of a file is its part 1", {{"/m/rec.flac", 30, false}}, {1}},
        {"two files, each with parts, between whole files",
         {{"/m/a.flac", 50, false},
          {"/m/song.flac", 0, true},
          {"/m/b.flac", 0, false},
          {"/m/a.flac", 10, false},
          {"/m/b.flac", 70, false},
          {"/m/other.flac", 0, true}},
         {2, 0, 1, 1, 2, 0}},
        {"the whole file among its parts",
         {{"/m/rec.flac", 0, true}, {"/m/rec.flac", 90, false}, {"/m/rec.flac", 0, false}},
         {0, 2, 1}},
        {"parts starting together: list order",
         {{"/m/x.flac", 5, false}, {"/m/x.flac", 5, false}, {"/m/x.flac", 0, false}},
         {2, 3, 1}},
        {"one file by two spellings",
         {{"rec.flac", 100, false}, {here + "/./rec.flac", 5, false}},
         {2, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(partNumbersOf(c.cuts), c.expected) << c.what;

    // The run's names carry them; a whole file's name is the pattern without its part.
    std::vector<RuledSource> sources = {{"/m/rec.flac", "", {}, {}, 2},
                                        {"/m/rec.flac", "", {}, {}, 1},
                                        {"/m/song.flac", "", {}, {}, 0}};
    EXPECT_EQ(
        ruledOutputNames(patterned("{filename} - {part:02}"), "/out", sources, ".mp3"),
        (std::vector<std::string>{"/out/rec - 02.mp3", "/out/rec - 01.mp3", "/out/song.mp3"}));
}

TEST(OutputRules, PatternErrors) {
    for (const char* good : {"", "{track:02} - {title}", "plain", "{disc:2}/{filename}"})
        EXPECT_EQ(patternError(good), "") << good;
    for (const char* bad : {"{title", "title}", "{Title}", "{title:02}", "{track:x}", "{}"})
        EXPECT_NE(patternError(bad), "") << bad;
}

TEST(OutputRules, PlacesOfOutputs) {
    OutputRules next;
    next.place = OutputPlace::nextToSource;
    OutputRules tree;
    tree.place = OutputPlace::sourceTree;
    tree.treeRoot = "/music/";
    OutputRules treePattern = tree;
    treePattern.namePattern = "{title}";
    const struct {
        OutputRules rules;
        std::string input;
        std::string expected;
    } cases[] = {
        {next, "/music/a/x.flac", "/music/a/x.mp3"},
        {next, "x.flac", "./x.mp3"},
        {tree, "/music/a/b/x.flac", "/out/a/b/x.mp3"},
        {tree, "/music/x.flac", "/out/x.mp3"},
        {tree, "/music/a/../c/x.flac", "/out/c/x.mp3"},
        // Outside the root: straight into the output folder.
        {tree, "/other/a/x.flac", "/out/x.mp3"},
        {tree, "/musicals/x.flac", "/out/x.mp3"},
        {treePattern, "/music/a/x.flac", "/out/a/T.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruledOutputName(c.rules, "/out", c.input, {{"title", "T"}}, ".mp3"), c.expected)
            << c.input;
}

// The root a run's source is mirrored below: the rules' own where it holds the source,
// else the folder it came in with, else the common folder of the files that came alone.
TEST(OutputRules, TreeRootsOfARun) {
    OutputRules tree;
    tree.place = OutputPlace::sourceTree;
    const std::vector<RuledSource> sources = {
        {"/drop/Artist/Album/x.flac", "/drop", {}},
        {"/home/a/one/x.flac", "", {}},
        {"/home/a/two/x.flac", "", {}},
        {"/music/B/x.flac", "/music/B", {}},
    };
    EXPECT_EQ(ruledOutputNames(tree, "/out", sources, ".mp3"),
              (std::vector<std::string>{"/out/Artist/Album/x.mp3", "/out/one/x.mp3",
                                        "/out/two/x.mp3", "/out/x.mp3"}));
    tree.treeRoot = "/music";
    EXPECT_EQ(ruledOutputNames(tree, "/out", sources, ".mp3")[3], "/out/B/x.mp3");
    // Other places ignore the roots.
    EXPECT_EQ(ruledOutputNames(OutputRules{}, "/out", sources, ".mp3")[0], "/out/x.mp3");
}

TEST(OutputRules, LongNamesAreCutWholeCharacters) {
    // 200 three-byte characters: 600 bytes, cut within 255 with the extension and the room
    // for a "(n)" suffix, on a character's first byte.
    std::string title;
    for (int i = 0; i < 200; ++i)
        title += "\xe6\x97\xa5"; // 日
    const std::string name =
        fs::path(ruledOutputName(patterned("{title}"), "out", "x.flac", {{"title", title}}, ".mp3"))
            .filename()
            .string();
    EXPECT_LE(name.size(), kFileNameLimit - 8);
    EXPECT_GT(name.size(), kFileNameLimit - 8 - 3);
    EXPECT_TRUE(name.ends_with("\xa5.mp3"));
    EXPECT_EQ((name.size() - 4) % 3, 0u);
    for (const auto& [text, limit, expected] :
         {std::tuple{"ab\xc3\xa9", 3, "ab"}, std::tuple{"ab\xc3\xa9", 4, "ab\xc3\xa9"},
          std::tuple{"abc", 0, ""}})
        EXPECT_EQ(cutUtf8(text, limit), expected);
}

TEST(OutputRules, CommonFolders) {
    const struct {
        std::vector<std::string> paths;
        std::string expected;
    } cases[] = {
        {{"/m/a/x.flac", "/m/a/b/y.flac"}, "/m/a"},
        {{"/m/ab/x.flac", "/m/a/y.flac"}, "/m"},
        {{"/m/x.flac", "/n/y.flac"}, "/"},
        {{"a/x.flac", "b/y.flac"}, "."},
        {{"/m/a/x.flac"}, "/m/a"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commonFolderOf(c.paths), c.expected);
}

class OutputRulesRun : public ::testing::Test {
  protected:
    fixture::TempFolder folder;
    AVConvert engine;

    void convert(const std::vector<TaskSpec>& tasks, bool skipExisting) {
        prepareRun(engine, tasks, Target{});
        engine.skipExisting = skipExisting;
        engine.makeFolders = true;
        engine.jobs = 2;
        runAndWait(engine, WorkerKind::Convert);
    }
};

// Same names from two folders: mirrored, each keeps its own folder; the probe's tags name
// the file, and the folders the pattern asks for are made.
TEST_F(OutputRulesRun, TreeAndTagsMakeFolders) {
    fs::create_directories(folder.path() / "in/a");
    fs::create_directories(folder.path() / "in/b");
    const std::string first = fixture::tone(folder, "in/a/song.flac", 0.5, 44100, 2,
                                            "-metadata artist='A/B' -metadata title=One");
    const std::string second = fixture::tone(folder, "in/b/song.flac", 0.5);
    OutputRules rules;
    rules.place = OutputPlace::sourceTree;
    rules.treeRoot = folder.file("in");
    rules.namePattern = "{artist}/{title}";
    const std::string out = folder.file("out");
    fs::create_directory(out);
    std::vector<TaskSpec> tasks;
    for (const std::string& input : {first, second})
        tasks.push_back(
            {input, ruledOutputName(rules, out, input, probeMedia(input).tags, ".mp3")});
    convert(tasks, false);
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[1], kTaskCompleted);
    EXPECT_EQ(engine.outputNames[0], out + "/a/A_B/One.mp3");
    EXPECT_EQ(engine.outputNames[1], out + "/b/Unknown/Unknown.mp3");
    EXPECT_NEAR(fixture::decode(engine.outputNames[0]).seconds(), 0.5, 0.05);
    EXPECT_NEAR(fixture::decode(engine.outputNames[1]).seconds(), 0.5, 0.05);
}

// A re-run converts only what is missing; without the rule both are kept, nothing is
// ever overwritten; a name at the limit is one the file system takes.
TEST_F(OutputRulesRun, SkipExistingConvertsOnlyWhatIsMissing) {
    std::string title;
    for (int i = 0; i < 120; ++i)
        title += "\xc3\xa9"; // é
    const std::string a = fixture::tone(folder, "a.wav", 0.3);
    const std::string b = fixture::tone(folder, "b.wav", 0.3, 44100, 2, "-metadata title=" + title);
    const std::string out = folder.file("out");
    fs::create_directory(out);
    const std::string outB =
        ruledOutputName(patterned("{title}"), out, b, probeMedia(b).tags, ".mp3");
    { std::ofstream(out + "/a.mp3") << "kept"; }
    const std::vector<TaskSpec> tasks = {{a, out + "/a.mp3"}, {b, outB}, {a, out + "/a.mp3"}};

    convert(tasks, true);
    EXPECT_EQ(engine.taskStatus[0], kTaskSkipped);
    EXPECT_EQ(engine.taskStatus[1], kTaskCompleted);
    EXPECT_EQ(engine.taskStatus[2], kTaskSkipped);
    EXPECT_EQ(engine.completedTasks, 1);
    EXPECT_EQ(engine.currentTask, 3);
    EXPECT_EQ(engine.outputNames[1], outB);
    EXPECT_TRUE(fixture::decode(outB).ok);

    convert(tasks, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine.taskStatus[i], kTaskSkipped) << i;

    convert(tasks, false);
    EXPECT_EQ(engine.outputNames[0], out + "/a(0).mp3");
    EXPECT_EQ(engine.outputNames[2], out + "/a(1).mp3");
    std::ifstream kept(out + "/a.mp3");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 5);
}

// The existing-output test runs on the name the task really writes: a copy's, with the
// extension its codec gives it; and a source is never its own existing output (an MP3 next
// to itself in the MP3 profile is converted under a suffixed name, the source untouched,
// and a re-run skips it for that output).
TEST_F(OutputRulesRun, SkipExistingTestsTheNameATaskWritesAndNeverTheSource) {
    fs::create_directory(folder.path() / "in");
    fs::create_directory(folder.path() / "out");
    const std::string flac = fixture::tone(folder, "in/a.flac", 0.5);
    const std::string mp3 = fixture::tone(folder, "in/b.mp3", 0.5);
    const std::string mp3Bytes = readAll(mp3);
    const std::string out = folder.file("out");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        prepareRun(engine, {{flac, out + "/a"}}, Target{});
        engine.copySound = true;
        engine.skipExisting = true;
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.taskStatus[0], run == 0 ? kTaskCompleted : kTaskSkipped);
        EXPECT_EQ(engine.outputNames[0], out + "/a.flac");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);

    engine.copySound = false;
    convert({{mp3, folder.file("in/b.mp3")}}, true);
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(engine.outputNames[0], folder.file("in/b(0).mp3"));
    EXPECT_NEAR(fixture::decode(engine.outputNames[0]).seconds(), 0.5, 0.05);
    EXPECT_EQ(readAll(mp3), mp3Bytes);
    // A re-run finds that output and converts nothing again.
    convert({{mp3, folder.file("in/b.mp3")}}, true);
    EXPECT_EQ(engine.taskStatus[0], kTaskSkipped);
    EXPECT_EQ(engine.outputNames[0], folder.file("in/b(0).mp3"));
    EXPECT_FALSE(fs::exists(folder.file("in/b(1).mp3")));
    EXPECT_EQ(readAll(mp3), mp3Bytes);
}

} // namespace
