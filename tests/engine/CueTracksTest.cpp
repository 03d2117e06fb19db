// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueTracks.h"
#include "CueInputs.h"
#include "EngineRun.h"
#include "MediaFixture.h"
#include "SheetText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using fixture::Decoded;
using fixture::runFfmpeg;
using fixture::TempFolder;

namespace {

// Binary mode keeps the bytes exactly as given, which the tests of sheet encodings rely on. The
// temporary stream closes at the end of the statement, so the file is complete on disk before the
// next call reads it. Empty `bytes` still creates the file.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Five tracks: 0.4 s before track 1 (a hidden track), a pregap before track 2, the last
// running to the end of the file. Frames: 30, 115 (pregap from 85), 183, 232, 350.
std::string albumSheet(const std::string& file) {
    // Index times are minutes:seconds:frames with 75 frames to a second, so track 3's 00:02:33 is
    // 2 * 75 + 33 = 183. Only track 2 has a PERFORMER of its own and only track 1 an ISRC, so the
    // tests can tell inherited values from a track's own. The titles and times are matched by
    // literal text and by `kStarts` below: change them together.
    return "REM GENRE \"Jazz Rock\"\n"
           "REM DATE 1999\n"
           "REM COMMENT \"ripped\"\n"
           "CATALOG 1234567890123\n"
           "PERFORMER \"The Band\"\n"
           "TITLE \"The Album\"\n"
           "FILE \"" +
           file +
           "\" WAVE\n"
           "  TRACK 01 AUDIO\n    TITLE \"One\"\n    ISRC GBAYE0000001\n    INDEX 01 00:00:30\n"
           "  TRACK 02 AUDIO\n    TITLE \"Two/Too\"\n    PERFORMER \"Guest\"\n"
           "    INDEX 00 00:01:10\n    INDEX 01 00:01:40\n"
           "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 01 00:02:33\n"
           "  TRACK 04 AUDIO\n    TITLE \"Four\"\n    INDEX 01 00:03:07\n"
           "  TRACK 05 AUDIO\n    TITLE \"Five\"\n    INDEX 01 00:04:50\n";
}

// The INDEX 01 frames of `albumSheet`, in track order. Track 2 counts from its INDEX 01 (75 + 40 =
// 115), not from its INDEX 00 at 85.
constexpr long kStarts[] = {30, 115, 183, 232, 350};

// Six seconds of noise, different in each channel, so a sample lost or doubled anywhere
// shows in a comparison.
std::string noiseImage(const TempFolder& folder, const std::string& name, int rate) {
    // Six seconds are 450 CUE frames, so the last track, from frame 350, still has 100 frames of
    // sound.
    const std::string path = folder.file(name);
    // The bar separates the two channels' expressions, and each uses its own random state. The
    // check is an EXPECT because gtest's ASSERT macros return without a value, which a function
    // returning a string cannot do. The suffix of `name` picks the codec; both are lossless, so
    // the image can be compared exactly.
    EXPECT_TRUE(runFfmpeg(
        "-f lavfi -i \"aevalsrc='random(0)-0.5|random(1)-0.5':s=" + std::to_string(rate) +
        ":d=6\" -c:a " + (name.ends_with(".wav") ? "pcm_s16le" : "flac") + " '" + path + "'"));
    return path;
}

// Tasks keep the sheet's order, so the tests can use a track's place in the sheet as its task
// index in the engine. The output name comes from the track's number instead, which keeps the
// names distinct within a sheet.
std::vector<TaskSpec> tasksOf(const CueSheet& sheet, const TempFolder& out,
                              const std::string& extension) {
    std::vector<TaskSpec> tasks;
    for (const CueTrack& track : sheet.tracks) {
        TaskSpec task{track.file, out.file("track" + std::to_string(track.number) + extension)};
        // Each task reads the same image but only its own range, given in seconds rather than
        // frames.
        task.start = track.startSeconds();
        task.end = track.endSeconds();
        task.tags = track.tags;
        tasks.push_back(task);
    }
    return tasks;
}

} // namespace

TEST(CueSheet, TracksRunFromIndexOneToTheNextAndCarryTheirTags) {
    TempFolder folder;
    // An empty file is enough here: the sheet is read without a problem although its image holds
    // no audio.
    writeFile(folder.file("album.flac"), "");
    writeFile(folder.file("album.cue"), albumSheet("album.flac"));
    const CueSheet sheet = readCueSheet(folder.file("album.cue"));
    ASSERT_EQ(sheet.problem, CueProblem::None);
    ASSERT_EQ(sheet.tracks.size(), 5u);
    for (std::size_t j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const CueTrack& track = sheet.tracks[j];
        EXPECT_EQ(track.file, folder.file("album.flac"));
        EXPECT_EQ(track.number, static_cast<int>(j) + 1);
        // Frames are compared as whole numbers, so no rounding of seconds can hide a boundary that
        // is off by one.
        EXPECT_EQ(track.startFrame, kStarts[j]);
        // The pregap of track 2 (frames 85 to 115) belongs to track 1.
        if (j + 1 < 5)
            EXPECT_EQ(track.endFrame, kStarts[j + 1]);
        else
            EXPECT_FALSE(track.endFrame);
        // These come from the lines above the first TRACK, so all five tracks must have them: the
        // sheet's TITLE becomes the album and its PERFORMER the album artist, while a track's own
        // TITLE stays its title.
        EXPECT_EQ(taskTag(track.tags, "album"), "The Album");
        EXPECT_EQ(taskTag(track.tags, "album_artist"), "The Band");
        EXPECT_EQ(taskTag(track.tags, "track"), std::to_string(j + 1) + "/5");
        EXPECT_EQ(taskTag(track.tags, "date"), "1999");
        EXPECT_EQ(taskTag(track.tags, "genre"), "Jazz Rock");
        EXPECT_EQ(taskTag(track.tags, "comment"), "ripped");
        EXPECT_EQ(taskTag(track.tags, "CATALOGNUMBER"), "1234567890123");
    }
    // A track without a PERFORMER takes the sheet's as its artist; track 2's own line wins over
    // it.
    EXPECT_EQ(taskTag(sheet.tracks[0].tags, "artist"), "The Band");
    EXPECT_EQ(taskTag(sheet.tracks[1].tags, "artist"), "Guest");
    EXPECT_EQ(taskTag(sheet.tracks[0].tags, "ISRC"), "GBAYE0000001");
    EXPECT_EQ(taskTag(sheet.tracks[1].tags, "title"), "Two/Too");
    // The number is padded to two digits, and the slash stays in both the title and the label.
    EXPECT_EQ(sheet.tracks[1].label, "02 Two/Too");
    EXPECT_DOUBLE_EQ(sheet.tracks[1].startSeconds(), 115.0 / 75);

    // On request the part before track 1 is a track of its own, without a title, once it
    // is longer than a second; 0.4 s is a lead-in, not a track.
    EXPECT_EQ(readCueSheet(folder.file("album.cue"), {.hiddenTrack = true}).tracks.size(), 5u);
    std::string longer = albumSheet("album.flac");
    // Both texts are 17 characters long, so only the time changes. Track 1 now starts at 75 + 5 =
    // 80 frames, about 1.07 s: just over the one-second limit, and still before track 2's pregap
    // at 85.
    longer.replace(longer.find("INDEX 01 00:00:30"), 17, "INDEX 01 00:01:05");
    writeFile(folder.file("hidden.cue"), longer);
    // Without the option the longer lead-in gives no track either.
    EXPECT_EQ(readCueSheet(folder.file("hidden.cue")).tracks.size(), 5u);
    const CueSheet hidden = readCueSheet(folder.file("hidden.cue"), {.hiddenTrack = true});
    ASSERT_EQ(hidden.tracks.size(), 6u);
    EXPECT_EQ(hidden.tracks[0].number, 0);
    EXPECT_EQ(hidden.tracks[0].startFrame, 0);
    // The hidden track ends where track 1 begins, so the two share frame 80 as their boundary and
    // nothing is lost between them.
    EXPECT_EQ(hidden.tracks[0].endFrame, 80);
    EXPECT_EQ(taskTag(hidden.tracks[0].tags, "title"), "");
    EXPECT_EQ(hidden.tracks[0].label, "00 hidden");
    EXPECT_EQ(hidden.tracks[1].startFrame, 80);
}

TEST(CueSheet, SeveralFilesEachEndTheirLastTrackAtTheirEnd) {
    TempFolder folder;
    writeFile(folder.file("a.wav"), "");
    writeFile(folder.file("B.WAV"), "");
    // The second FILE line's case differs from the file's, as sheets made on Windows do.
    writeFile(folder.file("two.cue"), "TITLE \"Two Sides\"\n"
                                      "FILE \"a.wav\" WAVE\n"
                                      "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                      "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
                                      "FILE \"b.wav\" WAVE\n"
                                      "  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n"
                                      "  TRACK 04 AUDIO\n    INDEX 01 00:01:15\n");
    const CueSheet sheet = readCueSheet(folder.file("two.cue"));
    ASSERT_EQ(sheet.problem, CueProblem::None);
    ASSERT_EQ(sheet.tracks.size(), 4u);
    EXPECT_EQ(sheet.tracks[1].file, folder.file("a.wav"));
    // The next track lies in another file, so its start cannot serve as this one's end; no end
    // frame means up to the end of `a.wav`.
    EXPECT_FALSE(sheet.tracks[1].endFrame);
    // The path has the spelling found on disk, not the sheet's `b.wav`, so it can be opened where
    // case matters.
    EXPECT_EQ(sheet.tracks[2].file, folder.file("B.WAV"));
    EXPECT_EQ(sheet.tracks[2].startFrame, 0);
    // Track 4 starts at 00:01:15, which is 75 + 15 = 90 frames, counted from the start of the
    // second file.
    EXPECT_EQ(sheet.tracks[2].endFrame, 90);
    EXPECT_FALSE(sheet.tracks[3].endFrame);
    // Numbers and the total run across both files: the second file's last track is 4 of 4, not 2
    // of 2.
    EXPECT_EQ(taskTag(sheet.tracks[3].tags, "track"), "4/4");
    // Without a title the sheet's name stands in the label.
    EXPECT_EQ(sheet.tracks[3].label, "04 two");
}

TEST(CueSheet, TextOfEveryEncodingSheetsAreWrittenIn) {
    const std::string nordic = "Blåbær og rødgrød på Ærø";
    // A null `encoding` accepts whichever name the guess gives and checks the text alone. `bytes`
    // is a std::string because the UTF-16 case holds zero bytes, hence its explicit length of 6:
    // two for the mark and two for each letter. Literals are split after some escapes because a
    // following letter such as b or d would be read as another hex digit.
    const struct {
        const char* name;
        std::string bytes;
        const char* encoding;
        std::string title;
    } cases[] = {
        {"UTF-8", nordic, "UTF-8", nordic},
        {"UTF-8 with a BOM", "\xEF\xBB\xBF" + nordic, "UTF-8", nordic},
        // Latin-1 Nordic titles: uchardet guesses a DOS or Latin-9 page for short ones.
        {"Latin-1",
         "Bl\xE5"
         "b\xE6r og r\xF8"
         "dgr\xF8"
         "d p\xE5 \xC6r\xF8",
         "WINDOWS-1252", nordic},
        // Windows-1250 reads these bytes as 1252 does: either guess is right.
        {"Windows-1252 quotes", "Caf\xE9 \x93M\xFCller\x94", nullptr, "Café \u201cMüller\u201d"},
        {"Windows-1251",
         "\xC7\xE2\xE5\xE7\xE4\xE0 \xEF\xEE \xE8\xEC\xE5\xED\xE8 \xD1\xEE\xEB\xED\xF6\xE5",
         "WINDOWS-1251", "Звезда по имени Солнце"},
        {"UTF-16 with a BOM",
         std::string("\xFF\xFE"
                     "A\0\xE5\0",
                     6),
         "UTF-16LE", "Aå"},
        {"bytes of no encoding", "\x81\x8D", "WINDOWS-1252", "\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetText text = decodeSheetText(c.bytes);
        if (c.encoding) {
            EXPECT_EQ(text.encoding, c.encoding);
        }
        // The expected text holds no byte order mark, so the decoder must drop it. In the last
        // case each of the two undecodable bytes becomes one replacement character, so damage
        // stays visible and the text is not refused.
        EXPECT_EQ(text.utf8, c.title);
    }

    // A whole Latin-1 sheet reaches the tags as UTF-8.
    TempFolder folder;
    writeFile(folder.file("a.flac"), "");
    writeFile(folder.file("latin.cue"), "PERFORMER \"Sigur R\xF3s\"\nTITLE \"R\xF8"
                                        "dgr\xF8"
                                        "d\"\n"
                                        "FILE \"a.flac\" WAVE\n  TRACK 01 AUDIO\n"
                                        "    TITLE \"\xC6"
                                        "blegr\xF8"
                                        "d p\xE5 \xC6r\xF8\"\n"
                                        "    INDEX 01 00:00:00\n");
    const CueSheet sheet = readCueSheet(folder.file("latin.cue"));
    ASSERT_EQ(sheet.tracks.size(), 1u);
    EXPECT_EQ(taskTag(sheet.tracks[0].tags, "title"), "Æblegrød på Ærø");
    // The track has no PERFORMER line, so this also shows the sheet's own fields being decoded.
    EXPECT_EQ(taskTag(sheet.tracks[0].tags, "artist"), "Sigur Rós");
    EXPECT_EQ(taskTag(sheet.tracks[0].tags, "album"), "Rødgrød");
}

TEST(CueSheet, SheetsThatGiveNoTracksAreRefusedSayingWhy) {
    TempFolder folder;
    // Only the .flac exists. `renamed.cue` asks for the same name with .wav, while `gone.wav` has
    // no file under any extension, which separates a converted image from a missing one.
    writeFile(folder.file("converted.flac"), "");
    writeFile(folder.file("missing.cue"), albumSheet("gone.wav"));
    writeFile(folder.file("text.cue"), "just some words\n");
    writeFile(folder.file("renamed.cue"), albumSheet("converted.wav"));
    const CueSheet missing = readCueSheet(folder.file("missing.cue"));
    EXPECT_EQ(missing.problem, CueProblem::FileMissing);
    EXPECT_EQ(cueProblemText(missing), "its file gone.wav is missing");
    // A text that is no sheet is refused quietly: nothing of a parser's on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(readCueSheet(folder.file("text.cue")).problem, CueProblem::NotASheet);
    // Fetching the text also ends the capture, so it must follow the call being watched.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // This sheet was never written: a file that cannot be read is told apart from one that is read
    // but is no sheet.
    EXPECT_EQ(readCueSheet(folder.file("nothing.cue")).problem, CueProblem::Unreadable);
    // A sheet whose image was converted after it was written finds the new file.
    const CueSheet renamed = readCueSheet(folder.file("renamed.cue"));
    ASSERT_EQ(renamed.problem, CueProblem::None);
    EXPECT_EQ(renamed.tracks[0].file, folder.file("converted.flac"));
}

TEST(CueInputs, ASheetStandsForItsTracksAndAFolderGivesNoWholeImage) {
    TempFolder folder;
    writeFile(folder.file("album.flac"), "");
    writeFile(folder.file("other.flac"), "");
    writeFile(folder.file("album.cue"), albumSheet("album.flac"));
    writeFile(folder.file("broken.cue"), albumSheet("gone.flac"));
    // As a folder walk finds them: the image beside its sheet is left out.
    const CueExpansion walked = expandCueSheets({{folder.file("album.cue"), true},
                                                 {folder.file("album.flac"), true},
                                                 {folder.file("broken.cue"), true},
                                                 {folder.file("other.flac"), true}});
    // Four inputs give six sources: five tracks from the sheet, then `other.flac`. The image is
    // dropped because its sheet covers it, and the broken sheet adds nothing.
    ASSERT_EQ(walked.sources.size(), 6u);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(walked.sources[j].path, folder.file("album.flac"));
        ASSERT_TRUE(walked.sources[j].track);
        EXPECT_EQ(walked.sources[j].track->number, j + 1);
    }
    EXPECT_EQ(walked.sources[5].path, folder.file("other.flac"));
    EXPECT_FALSE(walked.sources[5].track);
    ASSERT_EQ(walked.refused.size(), 1u);
    // `input` is the place in the list passed in, counted from 0, so 2 is `broken.cue`.
    EXPECT_EQ(walked.refused[0].input, 2u);
    EXPECT_EQ(walked.refused[0].reason, "its file gone.flac is missing");

    // An image the user names is still converted whole.
    const CueExpansion named =
        expandCueSheets({{folder.file("album.flac"), false}, {folder.file("album.cue"), false}});
    // The whole image comes first, as the user listed it, and the sheet's five tracks follow.
    ASSERT_EQ(named.sources.size(), 6u);
    EXPECT_FALSE(named.sources[0].track);
}

TEST(CueTracks, JoinedTheyAreTheImageToTheSample) {
    const struct {
        const char* image;
        int rate;
    } images[] = {{"album.flac", 44100},
                  {"album.wav", 44100},
                  {"album48.flac", 48000},
                  {"album48.wav", 48000}};
    for (const auto& in : images) {
        SCOPED_TRACE(in.image);
        TempFolder folder;
        // Outputs go to a folder of their own, away from the image and its sheet.
        TempFolder out;
        const std::string image = noiseImage(folder, in.image, in.rate);
        writeFile(folder.file("album.cue"), albumSheet(in.image));
        const CueSheet sheet = readCueSheet(folder.file("album.cue"));
        ASSERT_EQ(sheet.tracks.size(), 5u);
        AVConvert engine;
        // The target's rate is left at 0, and the check below expects each output to have its
        // image's rate. Resampling would make an exact comparison impossible.
        prepareRun(engine, tasksOf(sheet, out, ".flac"), Target{AV_CODEC_ID_FLAC, 0, 0, 0, -1, 0});
        runAndWait(engine, WorkerKind::Convert);

        const Decoded whole = fixture::decode(image);
        // 588 samples at 44100 Hz and 640 at 48000 Hz. Both divide evenly, so each track boundary
        // falls on a whole sample; a rate that 75 does not divide would break the sums below.
        const std::int64_t perFrame = in.rate / kCueFramesPerSecond;
        std::vector<float> joined;
        for (std::size_t j = 0; j < 5; ++j) {
            SCOPED_TRACE(j);
            ASSERT_EQ(engine.taskStatus[j], kTaskCompleted);
            const Decoded d = fixture::decode(engine.outputNames[j]);
            // The last track has no next start and runs to the image's end. At 44100 Hz track 1
            // has (115 - 30) * 588 = 49980 samples, and track 5 has 264600 - 350 * 588 = 58800.
            const std::int64_t end = j + 1 < 5 ? kStarts[j + 1] * perFrame : whole.samples;
            EXPECT_EQ(d.samples, end - kStarts[j] * perFrame);
            EXPECT_EQ(d.sampleRate, in.rate);
            EXPECT_EQ(d.tags.at("title"), taskTag(sheet.tracks[j].tags, "title"));
            EXPECT_EQ(d.tags.at("album"), "The Album");
            // The sheet's tag is "1/5", but the number read back from the file stands alone.
            EXPECT_EQ(d.tags.at("track"), std::to_string(j + 1));
            joined.insert(joined.end(), d.mono.begin(), d.mono.end());
        }
        // Everything after the hidden part, each sample once and in its place.
        const std::vector<float> expected(whole.mono.begin() + kStarts[0] * perFrame,
                                          whole.mono.end());
        // A sample lost in one track and doubled in another would leave the size right, so the
        // values are compared as well. Exact equality of floats holds because no step is lossy.
        ASSERT_EQ(joined.size(), expected.size());
        EXPECT_TRUE(joined == expected);
    }
}

TEST(CueTracks, LossyTracksKeepTheirLengthToTheSample) {
    // MP3 and Opus carry their encoder delay and padding, as a whole file's conversion does.
    TempFolder folder;
    TempFolder out;
    noiseImage(folder, "album.flac", 48000);
    writeFile(folder.file("album.cue"), albumSheet("album.flac"));
    const CueSheet sheet = readCueSheet(folder.file("album.cue"));
    ASSERT_EQ(sheet.tracks.size(), 5u);
    for (const auto& [codec, extension] :
         {std::pair{AV_CODEC_ID_MP3, ".mp3"}, std::pair{AV_CODEC_ID_OPUS, ".opus"}}) {
        SCOPED_TRACE(extension);
        std::vector<TaskSpec> tasks = tasksOf(sheet, out, extension);
        // Two tracks are enough, and both have a following entry in `kStarts` to give their end.
        tasks.resize(2);
        AVConvert engine;
        prepareRun(engine, tasks, Target{codec, 128000, 48000, 2, -1, 0});
        runAndWait(engine, WorkerKind::Convert);
        for (int j = 0; j < 2; ++j) {
            ASSERT_EQ(engine.taskStatus[j], kTaskCompleted);
            const Decoded d = fixture::decode(engine.outputNames[j]);
            // 640 samples per frame at 48000 Hz, so track 1 must play 85 * 640 = 54400 samples and
            // track 2 must play 68 * 640 = 43520.
            EXPECT_EQ(d.playedSamples(), (kStarts[j + 1] - kStarts[j]) * 640);
        }
    }
}

TEST(CueTracks, AMergeOfTheTracksIsTheImageAgain) {
    TempFolder folder;
    TempFolder out;
    const std::string image = noiseImage(folder, "album.wav", 44100);
    writeFile(folder.file("album.cue"), albumSheet("album.wav"));
    const CueSheet sheet = readCueSheet(folder.file("album.cue"));
    AVConvert engine;
    prepareRun(engine, tasksOf(sheet, out, ".flac"), Target{AV_CODEC_ID_FLAC, 0, 0, 0, -1, 0});
    runAndWait(engine, WorkerKind::Merge);
    // `mergedTask` is used as an index on the next line, so a negative value has to stop the test
    // here.
    ASSERT_GE(engine.mergedTask, 0);
    const Decoded merged = fixture::decode(engine.outputNames[engine.mergedTask]);
    const Decoded whole = fixture::decode(image);
    const std::vector<float> expected(whole.mono.begin() + kStarts[0] * 588, whole.mono.end());
    // The merge starts at track 1, so the 30 hidden frames, 30 * 588 = 17640 samples, are missing
    // from its front. The equality below then shows that no join between tracks drops, repeats or
    // pads a sample.
    EXPECT_EQ(merged.samples, whole.samples - kStarts[0] * 588);
    EXPECT_TRUE(merged.mono == expected);
}
