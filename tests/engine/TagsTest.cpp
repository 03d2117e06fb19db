// SPDX-License-Identifier: GPL-3.0-or-later
// Tags and the cover picture carried from the source into every output format, read back
// from the output by FFmpeg's demuxers.

#include "EngineErrors.h"
#include "EngineRun.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using fixture::Decoded;

namespace {

// Converts, copies and merges small tagged sources made with ffmpeg and reads the outputs back to
// see that tags and pictures arrived. Each case gives a new engine its tasks through prepareRun,
// lets runAndWait finish them, checks the task's status and then reads the file the engine names
// in outputNames. FFmpeg's view comes from fixture::decode; some tests also open the output with
// TagLib, as the two libraries can name the same tag differently. Tables of formats drive the
// tests, so a new format is mostly a new row with what it can hold.
struct OutputCase {
    const char* extension;
    Target target;
    bool vorbisComments;  // totals in TRACKTOTAL / DISCTOTAL rather than "4/12"
    bool holdsEverything; // album artist, disc, composer and the other tags too
    bool holdsPicture;
};

// The last two flags are true in each row. A row with holdsEverything false would skip the checks
// of album artist, composer and combined disc number; one with holdsPicture false would demand
// that no picture comes back.
const OutputCase kOutputs[] = {
    {".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}, false, true, true},
    {".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}, false, true, true},
    {".ogg", {AV_CODEC_ID_VORBIS, 0, 0, 0, 3}, true, true, true},
    {".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}, true, true, true},
    {".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}, true, true, true},
    {".wma", {AV_CODEC_ID_WMAV2, 128000, 44100, 2}, false, true, true},
    {".wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}, false, true, true},
};

// A file that cannot be opened gives an empty vector and no error. Two such results would compare
// equal, so the first test checks that its picture is not empty.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An absent tag reads as an empty string. A comparison with an expected value then fails plainly,
// but a check that a text does not occur passes for an absent tag too.
std::string tag(const Decoded& decoded, const std::string& key) {
    const auto found = decoded.tags.find(key);
    return found == decoded.tags.end() ? "" : found->second;
}

// The folder is new for each test but shared by the cases within it, so each case needs an output
// name of its own.
class Tags : public ::testing::Test {
  protected:
    // A small PNG cover, its bytes as written.
    std::string cover() {
        const std::string path = folder.file("cover.png");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_TRUE(
            fixture::runFfmpeg("-f lavfi -i color=c=0x3366aa:s=24x16 -frames:v 1 '" + path + "'"));
        return path;
    }
    // A tagged source with `coverPath` attached as its front cover.
    std::string taggedSource(const std::string& name, const std::string& coverPath,
                             const std::string& codec) {
        // The extension in the name picks the container and codec picks the sound encoder, so the
        // two have to fit each other. The picture is copied, not encoded, so the bytes in the
        // source stay those of the cover file and tests can compare them exactly.
        const std::string path = folder.file(name);
        EXPECT_TRUE(fixture::runFfmpeg(
            "-f lavfi -i sine=f=440:r=44100:d=1.5 -i '" + coverPath + "' -map 0:a -map 1:v -c:a " +
            codec +
            " -c:v copy -disposition:v attached_pic -metadata:s:v title=Front "
            "-metadata:s:v comment='Cover (front)' -metadata title='Night Drive' "
            "-metadata artist='The Testers' -metadata album=Fixtures "
            "-metadata album_artist='Various Testers' -metadata composer='A. Writer' "
            "-metadata date=2024 -metadata genre=Ambient -metadata comment='made at test time' "
            "-metadata track=4/12 -metadata disc=2/3 -metadata MOOD=calm '" +
            path + "'"));
        return path;
    }
    fixture::TempFolder folder;
};

TEST_F(Tags, EveryFormatCarriesTheTagsAndTheCoverOfATaggedFlac) {
    const std::string coverPath = cover();
    const std::vector<std::uint8_t> picture = fileBytes(coverPath);
    ASSERT_FALSE(picture.empty());
    const std::string source = taggedSource("album.flac", coverPath, "flac");
    // Checks the source before any conversion, so that a picture lost later is the engine's doing
    // and not that of the ffmpeg command.
    ASSERT_EQ(fixture::decode(source).picture, picture);
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.extension);
        AVConvert engine;
        prepareRun(engine, {{source, folder.file(std::string("out") + c.extension)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        // Fatal, since there is no finished output to read after a failed task; the formats
        // further down the table are then not tried.
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(tag(out, "title"), "Night Drive");
        EXPECT_EQ(tag(out, "artist"), "The Testers");
        EXPECT_EQ(tag(out, "album"), "Fixtures");
        EXPECT_EQ(tag(out, "genre"), "Ambient");
        EXPECT_EQ(tag(out, "comment"), "made at test time");
        // FFmpeg reads WMA's year under its own name.
        EXPECT_EQ(tag(out, c.target.codec == AV_CODEC_ID_WMAV2 ? "wm/year" : "date").substr(0, 4),
                  "2024");
        // The source's encoder is not the output's.
        EXPECT_EQ(tag(out, "encoder").find("flac"), std::string::npos);
        // The source's "4/12" has to be split for Vorbis comments, 4 into the track and 12 into
        // tracktotal, and the disc's 2/3 likewise. The other formats keep both numbers in one
        // field and must not gain a tracktotal.
        if (c.vorbisComments) {
            EXPECT_EQ(tag(out, "track"), "4");
            EXPECT_EQ(tag(out, "tracktotal"), "12");
            EXPECT_EQ(tag(out, "disc"), "2");
            EXPECT_EQ(tag(out, "disctotal"), "3");
        } else {
            EXPECT_EQ(tag(out, "track"), "4/12");
            EXPECT_EQ(out.tags.count("tracktotal"), 0u);
        }
        if (c.holdsEverything) {
            EXPECT_EQ(tag(out, "album_artist"), "Various Testers");
            EXPECT_EQ(tag(out, "composer"), "A. Writer");
            // For Vorbis comments the disc was already checked above in its split form.
            if (!c.vorbisComments) {
                EXPECT_EQ(tag(out, "disc"), "2/3");
            }
        }
        if (c.holdsPicture)
            EXPECT_EQ(out.picture, picture);
        else
            EXPECT_TRUE(out.picture.empty());
    }
}

TEST_F(Tags, CoversOfMp3AndMatroskaSourcesReachFlacAndOpus) {
    const std::string coverPath = cover();
    const std::vector<std::uint8_t> picture = fileBytes(coverPath);
    // An ID3v2 APIC, and an image attached to a Matroska file beside its AAC sound.
    const std::string mp3 = taggedSource("song.mp3", coverPath, "libmp3lame");
    const std::string mka = folder.file("film.mka");
    // -attach stores the picture as an attachment of the file and not as a video stream, so the
    // engine has to find it by another way than the MP3's.
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=d=1 -c:a aac -metadata title='Night Drive' "
                                   "-attach '" +
                                   coverPath + "' -metadata:s:t mimetype=image/png '" + mka + "'"));
    const struct {
        std::string source;
        const char* extension;
        Target target;
    } cases[] = {
        {mp3, ".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}},
        {mka, ".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " to " + c.extension);
        AVConvert engine;
        // The output's extension differs from case to case, which keeps the names apart in the
        // shared folder.
        prepareRun(engine, {{c.source, folder.file(std::string("from") + c.extension)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        EXPECT_EQ(tag(out, "title"), "Night Drive");
        EXPECT_EQ(out.picture, picture);
    }
}

TEST_F(Tags, AMergedFileCarriesTheFirstInputsTagsAndCover) {
    const std::string coverPath = cover();
    const std::string first = taggedSource("first.flac", coverPath, "flac");
    // The second input has a title of its own, so the check below would show if its tags replaced
    // those of the first.
    const std::string second =
        fixture::tone(folder, "second.wav", 1.0, 44100, 2, "-metadata title=Second");
    AVConvert engine;
    // Both tasks name an output, but the merged sound is read from that of task 0.
    prepareRun(engine, {{first, folder.file("merged.ogg")}, {second, folder.file("second.ogg")}},
               {AV_CODEC_ID_VORBIS, 0, 0, 0, 3});
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
    const Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_EQ(tag(out, "title"), "Night Drive");
    EXPECT_EQ(out.picture, fileBytes(coverPath));
}

// The tags MusicBrainz taggers and players use beyond the common ones, as a FLAC source
// holds them, and the property TagLib reads each back as.
const struct {
    // Used twice, as the name given to ffmpeg and as the TagLib property asked for later, so a row
    // works only where both are the same.
    const char* key;
    const char* value;
} kPlayerTags[] = {
    {"COMMENT", "made at test time"},
    {"LYRICS", "la la la"},
    {"COMPILATION", "1"},
    {"ISRC", "USTST2400001"},
    {"ORIGINALDATE", "1999-05-01"},
    {"MUSICBRAINZ_TRACKID", "7f0cfb4e-21a0-4bd4-a0a4-4f5f5d5b0001"},
    {"MUSICBRAINZ_ALBUMID", "7f0cfb4e-21a0-4bd4-a0a4-4f5f5d5b0002"},
};

TEST_F(Tags, EachTagLandsInTheFrameOrAtomPlayersRead) {
    std::string metadata;
    // The value stands in single quotes on the command line, so a value in the table must not
    // contain one.
    for (const auto& t : kPlayerTags)
        metadata += std::string(" -metadata ") + t.key + "='" + t.value + "'";
    const std::string source = folder.file("tagged.flac");
    ASSERT_TRUE(
        fixture::runFfmpeg("-f lavfi -i sine=d=1 -c:a flac" + metadata + " '" + source + "'"));
    const struct {
        const char* extension;
        Target target;
    } cases[] = {
        {".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}},
        {".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}},
        {".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}},
        {".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}},
        {".wma", {AV_CODEC_ID_WMAV2, 128000, 44100, 2}},
        {".wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        AVConvert engine;
        prepareRun(engine, {{source, folder.file(std::string("players") + c.extension)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        // A reference into the engine, which therefore has to live until the end of the case.
        const std::string& output = engine.outputNames[0];
        const TagLib::FileRef file(output.c_str());
        ASSERT_FALSE(file.isNull());
        const TagLib::PropertyMap properties = file.file()->properties();
        for (const auto& t : kPlayerTags) {
            // WMA has no attribute TagLib reads as the compilation flag.
            if (c.target.codec == AV_CODEC_ID_WMAV2 && std::string(t.key) == "COMPILATION")
                continue;
            SCOPED_TRACE(t.key);
            // Fatal, so that the lookup that follows is made only for a key that is there.
            ASSERT_TRUE(properties.contains(t.key));
            // toString joins several values into one text, so a tag written twice fails the
            // comparison as well. to8Bit(true) gives UTF-8.
            EXPECT_EQ(properties[t.key].toString().to8Bit(true), t.value);
        }
        // FFmpeg (what ffprobe shows) reads the comment and the lyrics as such too (WMA's
        // as WM/Lyrics).
        const Decoded out = fixture::decode(output);
        EXPECT_EQ(tag(out, "comment"), "made at test time");
        bool lyrics = false;
        // The key is searched for the word because FFmpeg does not use one name for all formats;
        // for ID3v2 it can add a language, as in lyrics-eng.
        for (const auto& [key, value] : out.tags)
            lyrics = lyrics || (key.find("lyrics") != std::string::npos && value == "la la la");
        EXPECT_TRUE(lyrics);
    }

    // In the MP3 each has its own frame, where the muxer wrote TXXX frames players ignore.
    TagLib::MPEG::File mp3(folder.file("players.mp3").c_str());
    ASSERT_TRUE(mp3.ID3v2Tag());
    const TagLib::ID3v2::FrameListMap& frames = mp3.ID3v2Tag()->frameListMap();
    // In this order the frames hold comment, lyrics, compilation flag, ISRC, original release date
    // and the MusicBrainz track id. The album id is not in the list because ID3v2 has no frame of
    // its own for it and taggers use TXXX.
    for (const char* id : {"COMM", "USLT", "TCMP", "TSRC", "TDOR", "UFID"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frames.contains(id));
    }
    EXPECT_EQ(tag(fixture::decode(folder.file("players.mp3")), "compilation"), "1");
    // In the M4A as iTunes freeform items.
    TagLib::MP4::File m4a(folder.file("players.m4a").c_str());
    ASSERT_TRUE(m4a.tag());
    // Freeform items are keyed by four dashes, a domain and a name. The spelling "MusicBrainz
    // Track Id" matters, since contains() looks for the exact key.
    for (const char* item :
         {"----:com.apple.iTunes:MusicBrainz Track Id", "----:com.apple.iTunes:ISRC"}) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(m4a.tag()->contains(item));
    }
}

TEST_F(Tags, EveryPictureIsKeptAndTheFrontCoverLeads) {
    // The source holds its back cover first.
    const std::string front = cover();
    const std::string back = folder.file("back.jpg");
    const std::string artist = folder.file("artist.png");
    // The pictures differ in size and colour, so their bytes differ and a swapped order shows in
    // the comparison.
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=white:s=16x16 -frames:v 1 '" + back + "'"));
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=green:s=8x8 -frames:v 1 '" + artist + "'"));
    const std::string source = folder.file("pictures.flac");
    // The streams go in as back, front and artist, and the comment of each gives FFmpeg the
    // picture's type. The outputs are expected as front, back, artist: the front cover moves ahead
    // and the others keep their order.
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i sine=d=1 -i '" + back + "' -i '" + front + "' -i '" + artist +
        "' -map 0:a -map 1:v -map 2:v -map 3:v -c:a flac -c:v copy -disposition:v attached_pic "
        "-metadata:s:v:0 comment='Cover (back)' -metadata:s:v:1 comment='Cover (front)' "
        "-metadata:s:v:2 comment='Artist/performer' -metadata title='Night Drive' '" +
        source + "'"));
    // AC-3's own raw container holds neither tags nor pictures: its copy goes into Matroska.
    const std::string ac3 = folder.file("film.mka");
    // These attachments are given no picture type, just a media type and a file name. The one
    // named cover.png is attached second and still has to come back first.
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i sine=d=1 -c:a ac3 -metadata title='Night Drive' -attach '" + back +
        "' -metadata:s:t:0 mimetype=image/jpeg -metadata:s:t:0 filename=back.jpg -attach '" +
        front + "' -metadata:s:t:1 mimetype=image/png -metadata:s:t:1 filename=cover.png '" + ac3 +
        "'"));
    // The order expected of outputs made from the FLAC source; the Matroska source has no artist
    // picture and lists its own two.
    const std::vector<std::vector<std::uint8_t>> all = {fileBytes(front), fileBytes(back),
                                                        fileBytes(artist)};
    const struct {
        std::string source;
        const char* extension; // of the output
        Target target;
        bool copy;
        std::vector<std::vector<std::uint8_t>> pictures; // as they come back, in order
    } cases[] = {
        {source, ".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}, false, all},
        {source, ".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}, false, all},
        {source, ".ogg", {AV_CODEC_ID_VORBIS, 0, 0, 0, 3}, false, all},
        {source, ".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}, false, all},
        {source, ".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}, false, all},
        {source, ".wma", {AV_CODEC_ID_WMAV2, 128000, 44100, 2}, false, all},
        {source, ".wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}, false, all},
        {source, ".flac", {}, true, all},
        {ac3, ".mka", {}, true, {fileBytes(front), fileBytes(back)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copy ? "copy to " : "") + c.extension);
        AVConvert engine;
        prepareRun(engine, {{c.source, folder.file(std::string("kept") + c.extension)}}, c.target);
        // For a copy the name is given without an extension, since the engine adds the one that
        // fits the copied sound. That is why the output's name is read back from the engine and
        // its ending compared.
        if (c.copy) {
            engine.copySound = true;
            engine.outputNames[0] = folder.file("copied");
        }
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const std::string& output = engine.outputNames[0];
        EXPECT_EQ(output.substr(output.size() - std::string(c.extension).size()), c.extension);
        const Decoded out = fixture::decode(output);
        EXPECT_EQ(tag(out, "title"), "Night Drive");
        // Copies, because the WMA case sorts both lists; the table's own list stays as written.
        std::vector<std::vector<std::uint8_t>> got = out.pictures;
        std::vector<std::vector<std::uint8_t>> want = c.pictures;
        // ASF lists its pictures in an order of its own.
        if (c.target.codec == AV_CODEC_ID_WMAV2) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(got, want);
        // No note may be set when all pictures fit; the next test covers a picture that does not.
        EXPECT_EQ(engine.taskNotes[0], 0);
        std::filesystem::remove(output);
    }
}

TEST_F(Tags, APictureTooLargeForTheFormatIsLeftOutAndTheTaskSaysSo) {
    // 17 MiB, past FLAC's 24-bit block length; Matroska hands it over without decoding it.
    const std::string large = folder.file("large.jpg");
    {
        // The inner block closes the stream, so the whole file is on disk before ffmpeg attaches
        // it.
        std::ofstream out(large, std::ios::binary);
        // 17 << 20 is 17825792 bytes, while a 24-bit length ends at 16777215.
        std::string bytes(17 << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        // FF D8 is how a JPEG file begins. Nothing after it is a real image, which is enough as
        // long as the picture is passed on undecoded.
        bytes[0] = '\xff';
        bytes[1] = '\xd8';
        out << bytes;
    }
    const std::string small = cover();
    const std::string source = folder.file("large.mka");
    // The large picture is named cover.jpg and attached first, so it is the one that would lead if
    // the format could hold it.
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i sine=d=1 -c:a flac -metadata title='Night Drive' -attach '" + large +
        "' -metadata:s:t:0 mimetype=image/jpeg -metadata:s:t:0 filename=cover.jpg -attach '" +
        small + "' -metadata:s:t:1 mimetype=image/png -metadata:s:t:1 filename=back.png '" +
        source + "'"));
    const struct {
        const char* extension;
        Target target;
        // How many pictures come back: FLAC keeps just the small one, MP3 keeps both.
        int pictures;
        int notes;
    } cases[] = {
        {".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}, 1, kNotePictureLeftOut},
        // ID3v2 holds up to 256 MiB.
        {".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        AVConvert engine;
        prepareRun(engine, {{source, folder.file(std::string("large") + c.extension)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        // Leaving a picture out is not a failure: the task is completed, and only the note tells.
        EXPECT_EQ(engine.taskNotes[0], c.notes);
        const std::string& output = engine.outputNames[0];
        const Decoded out = fixture::decode(output);
        // One second at 44100 Hz, so the sound is whole, to the sample, with or without the large
        // picture.
        EXPECT_EQ(out.samples, 44100);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_EQ(static_cast<int>(out.pictures.size()), c.pictures);
        // The small picture is last in both cases: the only one in FLAC, and the second after the
        // large one in MP3.
        EXPECT_EQ(out.pictures.back(), fileBytes(small));
        EXPECT_EQ(tag(out, "title"), "Night Drive");
        // A second reader besides FFmpeg: TagLib must still accept the file's structure after the
        // large picture was handled.
        const TagLib::FileRef file(output.c_str());
        ASSERT_FALSE(file.isNull());
        EXPECT_TRUE(file.file()->isValid());
    }
}

// TagLib fills its name tables on first use without a lock: pipelines that tag at once
// must not meet there (unserialised, this run crashed in about one run of three; TagLib
// is not instrumented, so ThreadSanitizer cannot see it).
TEST_F(Tags, TasksSideBySideAllGetTheirTags) {
    std::vector<TaskSpec> tasks;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "side" + std::to_string(i);
        // Each task has its own title and ISRC, USTST2400000 to USTST2400007, so tags that end up
        // in another task's file can be told apart. The output name has no extension yet.
        tasks.push_back({fixture::tone(folder, name + ".flac", 0.5, 44100, 2,
                                       "-metadata title=" + name + " -metadata ISRC=USTST240000" +
                                           std::to_string(i) + " -metadata LYRICS=la"),
                         folder.file(name)});
    }
    const struct {
        const char* extension;
        Target target;
    } cases[] = {
        {".wma", {AV_CODEC_ID_WMAV2, 128000, 44100, 2}},
        {".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}},
        {".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        // A copy for each format. Adding the extension to the shared list would pile them up, as
        // in side0.wma.m4a.
        std::vector<TaskSpec> run = tasks;
        for (TaskSpec& task : run)
            task.output += c.extension;
        AVConvert engine;
        prepareRun(engine, run, c.target);
        // As many jobs as tasks, so that all eight may be writing tags at the same time.
        engine.jobs = 8;
        runAndWait(engine, WorkerKind::Convert);
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(engine.taskStatus[i], kTaskCompleted) << engine.taskError[i];
            // Task i must have the title of source i, so a mix-up between tasks fails even when
            // each file has some title.
            EXPECT_EQ(tag(fixture::decode(engine.outputNames[i]), "title"),
                      "side" + std::to_string(i));
        }
    }
}

} // namespace
