// SPDX-License-Identifier: GPL-3.0-or-later
// Tags and the cover picture carried from the source into every output format, read back
// from the output by FFmpeg's demuxers.

#include "EngineRun.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using fixture::Decoded;

namespace {

// Conversions and a merge are run on sources generated with ffmpeg, and the tags and picture
// decoded from the results are compared with what went in. The fixture writes a PNG, attaches it
// to a tagged source, and the test hands that source to an AVConvert through prepareRun and
// runAndWait. Only then are engine.outputNames and fixture::decode used to look at the result. The
// kOutputs table pairs each extension with its target and with flags that choose the checks,
// because containers differ in what they can store.
struct OutputCase {
    const char* extension;
    Target target;
    bool vorbisComments;  // totals in TRACKTOTAL / DISCTOTAL rather than "4/12"
    bool holdsEverything; // album artist, disc, composer and the other tags too
    bool holdsPicture;
};

// The flags pick branches in the loop over this table. For example, ".ogg" must give track "4"
// with tracktotal "12", while ".mp3" must give track "4/12" and no tracktotal. The ".wav" row
// skips album artist, composer and disc, and requires that no picture turns up.
const OutputCase kOutputs[] = {
    {".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}, false, true, true},
    {".m4a", {AV_CODEC_ID_AAC, 128000, 44100, 2}, false, true, true},
    {".ogg", {AV_CODEC_ID_VORBIS, 0, 0, 0, 3}, true, true, true},
    {".opus", {AV_CODEC_ID_OPUS, 96000, 48000, 2}, true, true, true},
    {".flac", {AV_CODEC_ID_FLAC, 0, 0, 0, 5}, true, true, true},
    {".wma", {AV_CODEC_ID_WMAV2, 128000, 44100, 2}, false, true, true},
    // RIFF INFO holds the common tags only, and no picture.
    {".wav", {AV_CODEC_ID_PCM_S16LE, 0, 0, 0}, false, false, false},
};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    // Binary mode keeps the bytes exact for the picture comparison. A file that can't be opened
    // yields an empty vector, not an error, so callers have to check for that.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing key gives an empty string, so a lost tag shows up as a failed comparison. Absent and
// empty look the same here; a check that needs to tell them apart must use tags.count().
std::string tag(const Decoded& decoded, const std::string& key) {
    const auto found = decoded.tags.find(key);
    return found == decoded.tags.end() ? "" : found->second;
}

class Tags : public ::testing::Test {
  protected:
    // A small PNG cover, its bytes as written.
    std::string cover() {
        const std::string path = folder.file("cover.png");
        // EXPECT is used because gtest's ASSERT macros only work in functions returning void.
        // After a failure the path is still returned and the test goes on. The colour source has
        // no end of its own, so -frames:v 1 is what stops it.
        EXPECT_TRUE(
            fixture::runFfmpeg("-f lavfi -i color=c=0x3366aa:s=24x16 -frames:v 1 '" + path + "'"));
        return path;
    }
    // A tagged source with `coverPath` attached as its front cover.
    std::string taggedSource(const std::string& name, const std::string& coverPath,
                             const std::string& codec) {
        const std::string path = folder.file(name);
        // The two -map options take the sound from the generated sine and the image from the
        // cover. With -c:v copy the PNG isn't encoded again, which is what lets tests compare
        // pictures byte for byte, and attached_pic marks the stream as a cover. Track and disc are
        // written as "4/12" and "2/3", so formats with separate totals must have them split.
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
    // gtest builds a new fixture object for each test, so fixed names such as cover.png don't
    // clash between tests.
    fixture::TempFolder folder;
};

TEST_F(Tags, EveryFormatCarriesTheTagsAndTheCoverOfATaggedFlac) {
    const std::string coverPath = cover();
    const std::vector<std::uint8_t> picture = fileBytes(coverPath);
    // Without this check an unreadable cover would equal a missing picture, and the comparisons
    // below would pass with nothing to compare.
    ASSERT_FALSE(picture.empty());
    const std::string source = taggedSource("album.flac", coverPath, "flac");
    // Proves that the source itself holds the cover, so a later mismatch comes from the conversion
    // and not from the setup.
    ASSERT_EQ(fixture::decode(source).picture, picture);
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.extension);
        AVConvert engine;
        prepareRun(engine, {{source, folder.file(std::string("out") + c.extension)}}, c.target);
        runAndWait(engine, WorkerKind::Convert);
        // A failed ASSERT leaves the whole test, so the formats after this one are not tried. The
        // tag checks use EXPECT and report all differences of one format together.
        ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
        const Decoded out = fixture::decode(engine.outputNames[0]);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(tag(out, "title"), "Night Drive");
        EXPECT_EQ(tag(out, "artist"), "The Testers");
        EXPECT_EQ(tag(out, "album"), "Fixtures");
        EXPECT_EQ(tag(out, "genre"), "Ambient");
        EXPECT_EQ(tag(out, "comment"), "made at test time");
        // Only the year is compared, so a fuller date such as "2024-01-01" would pass too. On a
        // missing tag substr(0, 4) of the empty string is just empty and doesn't throw.
        EXPECT_EQ(tag(out, "date").substr(0, 4), "2024");
        // The source's encoder is not the output's.
        EXPECT_EQ(tag(out, "encoder").find("flac"), std::string::npos);
        if (c.vorbisComments) {
            EXPECT_EQ(tag(out, "track"), "4");
            EXPECT_EQ(tag(out, "tracktotal"), "12");
            EXPECT_EQ(tag(out, "disc"), "2");
            EXPECT_EQ(tag(out, "disctotal"), "3");
        } else {
            EXPECT_EQ(tag(out, "track"), "4/12");
            // Counting the key shows that it is absent, which tag() could not tell from an empty
            // value.
            EXPECT_EQ(out.tags.count("tracktotal"), 0u);
        }
        if (c.holdsEverything) {
            EXPECT_EQ(tag(out, "album_artist"), "Various Testers");
            EXPECT_EQ(tag(out, "composer"), "A. Writer");
            // The Vorbis comment formats had their disc number checked above in its split form.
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
    // The Matroska muxer needs a mimetype on an attachment, and -metadata:s:t sets it on that
    // stream. Only a title is written as a tag here, so the loop below checks no other tag.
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
    const std::string second =
        fixture::tone(folder, "second.wav", 1.0, 44100, 2, "-metadata title=Second");
    AVConvert engine;
    // The second input has a title of its own, "Second", and no cover from taggedSource, so taking
    // tags from the wrong input would be noticed. The merged sound is read from the first task's
    // output name.
    prepareRun(engine, {{first, folder.file("merged.ogg")}, {second, folder.file("second.ogg")}},
               {AV_CODEC_ID_VORBIS, 0, 0, 0, 3});
    runAndWait(engine, WorkerKind::Merge);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted) << engine.taskError[0];
    const Decoded out = fixture::decode(engine.outputNames[0]);
    EXPECT_EQ(tag(out, "title"), "Night Drive");
    EXPECT_EQ(out.picture, fileBytes(coverPath));
}

} // namespace
