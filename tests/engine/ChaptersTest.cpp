// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueSheet.h"
#include "EngineErrors.h"
#include "EngineRun.h"
#include "FailureReason.h"
#include "MediaFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Both times default to -1, which no real chapter has. chaptersOf fills the fields by brace
// initialisation, so their order has to stay start, end, title.
struct ReadChapter {
    double start = -1;
    double end = -1;
    std::string title;
};

// The chapters of `path` as ffprobe reads them.
std::vector<ReadChapter> chaptersOf(const std::string& path) {
    // Stays empty when ffprobe can't be started. The result is then an empty list, which fails the
    // callers' count checks.
    std::string json;
    if (FILE* pipe =
            ::popen(("ffprobe -v error -show_chapters -of json '" + path + "'").c_str(), "r")) {
        char buffer[4096];
        // Appends by byte count because fread puts no terminating zero in the buffer.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            json.append(buffer, got);
        ::pclose(pipe);
    }
    std::vector<ReadChapter> chapters;
    // [^{}]* keeps a match inside one chapter object, so one chapter's times never pair with
    // another's title. The keys must come in the order start_time, end_time, tags, and a chapter
    // without a title is not matched at all, which shows up as a wrong count. The title keeps its
    // JSON escapes: a quote reads back as a backslash and a quote.
    const std::regex chapter(
        R"re(\{[^{}]*"start_time": "([0-9.]+)"[^{}]*"end_time": "([0-9.]+)"[^{}]*"tags": \{[^{}]*"title": "((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator at(json.begin(), json.end(), chapter), end; at != end; ++at)
        chapters.push_back({std::stod((*at)[1]), std::stod((*at)[2]), (*at)[3]});
    return chapters;
}

// Opened in binary so the \r\n line ends of a cue sheet compare byte for byte. A file that can't
// be opened reads as empty text.
std::string textOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Three inputs, the first clipped to 2.827 s from 0.673 s on (its chapter's end is where
// its clip ends, not where it ended in its source), the last without a title.
struct Inputs {
    // Has to stay the first member: members initialise in the order they are declared, and a, b
    // and c are written into this folder.
    fixture::TempFolder folder;
    std::string a = fixture::tone(folder, "a.wav", 3.6, 44100, 2,
                                  "-metadata title=First -metadata artist=Ann -metadata album=Set");
    // The quotes and the umlaut test escaping, both in the containers' tags and in the cue sheet.
    std::string b = fixture::tone(folder, "b.wav", 1.5, 48000, 1, "-metadata 'title=Zwei \"Ä\"'");
    // With no title tag, the chapter is expected to be named after the file without its extension,
    // hence the space in the name.
    std::string c = fixture::tone(folder, "no title.wav", 1.0, 44100, 2);
    // The range is start and end in seconds, not start and length: 3.5 - 0.673 = 2.827 s. A merge
    // writes to the first task's output.
    std::vector<TaskSpec> tasks(const std::string& output) const {
        const std::string extension = fs::path(output).extension().string();
        return {{a, output, 0.673, 3.5},
                {b, folder.file("b" + extension)},
                {c, folder.file("c" + extension)}};
    }
};

// Each start is the sum of the lengths before it: 2.827, then 2.827 + 1.5 = 4.327, and the last
// chapter ends at 4.327 + 1.0 = 5.327. `slack` applies to the starts only. It can't be zero even
// where chapters count in samples, as 2.827 s is 124670.7 samples at 44100 Hz.
void expectChapters(const std::string& path, double slack) {
    const std::vector<ReadChapter> chapters = chaptersOf(path);
    // Guards the indexing below. A failure leaves only this helper, and the calling test goes on.
    ASSERT_EQ(chapters.size(), 3u);
    const double starts[] = {0, 2.827, 4.327};
    const char* titles[] = {"First", "Zwei \\\"Ä\\\"", "no title"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(chapters[i].start, starts[i], slack) << i;
        EXPECT_EQ(chapters[i].title, titles[i]) << i;
    }
    // Just over a millisecond, so an end and the next start may differ by one step in formats that
    // count in milliseconds.
    EXPECT_NEAR(chapters[0].end, chapters[1].start, 0.0011);
    // The last ends where the file does, as its container states its length.
    EXPECT_NEAR(chapters[2].end, 5.327, 0.01);
}

} // namespace

TEST(Chapters, MergeMarksWhereEachInputBegins) {
    const struct {
        const char* extension;
        Target target;
    } cases[] = {{".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}},
                 {".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}},
                 {".mka", {AV_CODEC_ID_FLAC, 0, 44100, 2}},
                 {".ogg", {AV_CODEC_ID_VORBIS, 0, 44100, 2, 4}},
                 // A chapter at 2.827 s stays there; FFmpeg's Ogg muxer would say 3.827.
                 {".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}},
                 // FFmpeg's FLAC muxer writes none at all.
                 {".flac", {AV_CODEC_ID_FLAC, 0, 44100, 2}}};
    // Made once for all cases. The outputs don't collide because each case has its own extension.
    const Inputs in;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string output = in.folder.file(std::string("merged") + c.extension);
        AVConvert engine;
        prepareRun(engine, in.tasks(output), c.target);
        runAndWait(engine, WorkerKind::Merge);
        ASSERT_EQ(engine.taskStatus[2], kTaskCompleted);
        // To the millisecond where the format counts in them, to the sample in Matroska.
        expectChapters(output, std::string(c.extension) == ".mka" ? 1.0 / 44100 : 0.0006);
        const fixture::Decoded decoded = fixture::decode(output);
        // A missing tag becomes "", so it fails as a mismatch instead of at() throwing.
        EXPECT_EQ(decoded.tags.count("title") ? decoded.tags.at("title") : "", "First");
        EXPECT_TRUE(engine.cueSheetName.empty());
    }
}

TEST(Chapters, CopyMergeMarksEachInputAtItsFirstPacket) {
    const struct {
        const char* source;
        const char* codec;
        const char* merged;
    } cases[] = {
        {".flac", "flac", ".flac"}, {".m4a", "aac", ".m4a"}, {".wav", "pcm_s16le", ".mka"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // A new folder for each case: a merged.cue left by the case before would make the engine
        // choose another name for the sheet.
        fixture::TempFolder folder;
        const std::string codec = std::string("-c:a ") + c.codec;
        const std::string a = fixture::tone(folder, std::string("a") + c.source, 2.0, 44100, 2,
                                            codec + " -metadata title=First");
        const std::string b = fixture::tone(folder, std::string("b") + c.source, 1.0, 44100, 2,
                                            codec + " -metadata title=Second");
        AVConvert engine;
        // The output has no extension here. When sound is copied, the engine adds one that suits
        // the codec, which outputNames[0] shows below.
        prepareRun(engine, {{a, folder.file("merged")}, {b, folder.file("b")}}, {});
        engine.copySound = true;
        engine.cueSheet = true;
        runAndWait(engine, WorkerKind::Merge);
        ASSERT_EQ(engine.taskStatus[1], kTaskCompleted);
        const std::string merged = folder.file(std::string("merged") + c.merged);
        ASSERT_EQ(engine.outputNames[0], merged);
        const std::vector<ReadChapter> chapters = chaptersOf(merged);
        ASSERT_EQ(chapters.size(), 2u);
        EXPECT_EQ(chapters[0].title, "First");
        EXPECT_EQ(chapters[1].title, "Second");
        EXPECT_NEAR(chapters[0].start, 0, 0.001);
        // Packets are not cut: the second begins within a packet of where the first ends.
        EXPECT_NEAR(chapters[1].start, 2.0, 0.05);
        EXPECT_EQ(engine.cueSheetName, folder.file("merged.cue"));
        // The sheet names the file without its folder, and the type is WAVE for all three
        // containers.
        EXPECT_NE(textOf(engine.cueSheetName)
                      .find("FILE \"merged" + std::string(c.merged) + "\" WAVE\r\n"),
                  std::string::npos);
    }
}

TEST(Chapters, CueSheetBesideTheMergedFileNeverReplacesOne) {
    const Inputs in;
    const std::string output = in.folder.file("merged.flac");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // merge looks for a free name.
    std::ofstream(in.folder.file("merged.cue")) << "keep me";
    AVConvert engine;
    prepareRun(engine, in.tasks(output), {AV_CODEC_ID_FLAC, 0, 44100, 2});
    engine.cueSheet = true;
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[2], kTaskCompleted);
    EXPECT_EQ(textOf(in.folder.file("merged.cue")), "keep me");
    ASSERT_EQ(engine.cueSheetName, in.folder.file("merged(0).cue"));
    // Choosing another name for the sheet is not worth a note on the task.
    EXPECT_EQ(engine.taskNotes[0], 0);
    // 2.827 s is frame 212.025 of 1/75 s, 4.327 s frame 324.525: the nearest frames.
    EXPECT_EQ(textOf(engine.cueSheetName), "PERFORMER \"Ann\"\r\n"
                                           "TITLE \"Set\"\r\n"
                                           "FILE \"merged.flac\" WAVE\r\n"
                                           "  TRACK 01 AUDIO\r\n"
                                           "    TITLE \"First\"\r\n"
                                           "    PERFORMER \"Ann\"\r\n"
                                           "    INDEX 01 00:00:00\r\n"
                                           "  TRACK 02 AUDIO\r\n"
                                           "    TITLE \"Zwei 'Ä'\"\r\n"
                                           "    INDEX 01 00:02:62\r\n"
                                           "  TRACK 03 AUDIO\r\n"
                                           "    TITLE \"no title\"\r\n"
                                           "    INDEX 01 00:04:25\r\n");
}

TEST(Chapters, AMergeACueSheetCannotNumberKeepsItsFileAndSaysSo) {
    fixture::TempFolder folder;
    const std::string part = fixture::tone(folder, "part.wav", 0.05);
    // One more than the 99 tracks a sheet can number.
    std::vector<TaskSpec> tasks(100, TaskSpec{part, folder.file("part.wav.flac")});
    AVConvert engine;
    prepareRun(engine, tasks, {AV_CODEC_ID_FLAC, 0, 44100, 2});
    engine.cueSheet = true;
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[99], kTaskCompleted);
    // The limit is the sheet's alone: the merged file still carries every chapter.
    EXPECT_EQ(chaptersOf(engine.outputNames[0]).size(), 100u);
    EXPECT_TRUE(engine.cueSheetName.empty());
    EXPECT_EQ(engine.taskNotes[0], kNoteCueSheetNotWritten);
    EXPECT_EQ(taskNoteText(engine.taskNotes[0]), "the cue sheet could not be written");
    // An empty cueSheetName doesn't prove that nothing was written, so the folder is searched for
    // a sheet under any name.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".cue") << entry.path();
}

TEST(Chapters, CueSheetTextNamesTheFileTypeAndItsLimits) {
    ChapterList list;
    list.timeBase = {1, 44100};
    // 588 samples are 44100 / 75, one frame, so the second chapter at 61 s and one frame gives
    // 01:01:01. The line break in the first title has to become a space, or it would split the
    // TITLE line.
    list.chapters = {{0, "Intro\nline", ""}, {44100 * 61 + 588, "Two", "B"}};
    list.end = 44100 * 70;
    EXPECT_EQ(cueSheetText("x.mp3", OutputKind::Mp3, list), "FILE \"x.mp3\" MP3\r\n"
                                                            "  TRACK 01 AUDIO\r\n"
                                                            "    TITLE \"Intro line\"\r\n"
                                                            "    INDEX 01 00:00:00\r\n"
                                                            "  TRACK 02 AUDIO\r\n"
                                                            "    TITLE \"Two\"\r\n"
                                                            "    PERFORMER \"B\"\r\n"
                                                            "    INDEX 01 01:01:01\r\n");
    // A cue sheet numbers 99 tracks at most.
    list.chapters.resize(100, Chapter{44100 * 65, "More", ""});
    // The resize keeps the two chapters and adds 98. One too many gives no text at all, not a
    // sheet cut off at 99.
    EXPECT_EQ(cueSheetText("x.flac", OutputKind::Flac, list), "");
    // An empty list also gives no text, not even the FILE line.
    EXPECT_EQ(cueSheetText("x.flac", OutputKind::Flac, ChapterList{}), "");
}
