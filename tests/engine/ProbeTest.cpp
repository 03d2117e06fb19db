// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"
#include "FailureReason.h"
#include "MediaFixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixture::runFfmpeg;

namespace {

// Probes in the constructor, so once a Probe is declared its result holds the return code and
// engine.mediaInfo holds the fields. The engine stays open to the test afterwards, which lets a
// test probe a second time or start a conversion on the same object. The last tests skip this
// wrapper and call probeMedia or probeAll, whose results also carry the error and the accepted and
// notMedia verdicts.
struct Probe {
    int result;
    AVConvert engine;
    explicit Probe(const std::string& path) {
        engine.probePath = path;
        result = engine.probe();
    }
};

} // namespace

TEST(Probe, AudioOnlyFileHasNoVideoFields) {
    fixture::TempFolder folder;
    const std::string path = fixture::tone(folder, "mono.wav", 2.5, 22050, 1);
    Probe probe(path);
    ASSERT_EQ(probe.result, kProbeOk);
    const AVConvert& e = probe.engine;
    EXPECT_EQ(e.mediaInfo.audioCodecId, AV_CODEC_ID_PCM_S16LE);
    EXPECT_EQ(e.mediaInfo.sampleRate, 22050);
    EXPECT_EQ(e.mediaInfo.channels, 1);
    // Uncompressed sound has an exact rate: 22050 samples × 16 bits × 1 channel = 352800 bits per
    // second.
    EXPECT_EQ(e.mediaInfo.audioBitRate, 22050 * 16);
    EXPECT_EQ(e.mediaInfo.videoCodecId, 0);
    EXPECT_EQ(e.mediaInfo.videoWidth, 0);
    EXPECT_EQ(e.mediaInfo.videoHeight, 0);
    EXPECT_EQ(e.mediaInfo.frameRate, 0);
    // Whole seconds are cut, not rounded, so 2.5 s gives 2. The microsecond field keeps the exact
    // length.
    EXPECT_EQ(e.mediaInfo.durationSeconds, 2);
    EXPECT_EQ(e.mediaInfo.durationMicroseconds, 2500000);
    EXPECT_EQ(e.mediaInfo.audioStreamIndex, 0);
    // No stream is -1 and not 0, because 0 is a valid index; here it is the audio stream's.
    EXPECT_EQ(e.mediaInfo.videoStreamIndex, -1);

    // Probing again gives the same fields.
    probe.engine.mediaInfo.sampleRate = 1;
    // The 1 stored just above would survive a second probe that left the field alone, so this
    // shows that probing writes it again.
    EXPECT_EQ(probe.engine.probe(), kProbeOk);
    EXPECT_EQ(probe.engine.mediaInfo.sampleRate, 22050);
}

TEST(Probe, VideoFileReportsPictureAndWholeNumberFrameRate) {
    fixture::TempFolder folder;
    const std::string path = folder.file("clip.mkv");
    // 30000/1001 is the NTSC rate, about 29.97 frames per second. It is used because it is no
    // whole number, so the exact fraction and the whole-number field must differ.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=640x480:rate=30000/1001:duration=1 "
                          "-f lavfi -i sine=duration=1 -c:v mpeg4 -c:a libmp3lame '" +
                          path + "'"));
    Probe probe(path);
    ASSERT_EQ(probe.result, kProbeOk);
    EXPECT_EQ(probe.engine.mediaInfo.videoWidth, 640);
    EXPECT_EQ(probe.engine.mediaInfo.videoHeight, 480);
    EXPECT_EQ(probe.engine.mediaInfo.videoCodecId, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(probe.engine.mediaInfo.frameRateNum, 30000);
    EXPECT_EQ(probe.engine.mediaInfo.frameRateDen, 1001);
    // The fraction is cut: 29.97 becomes 29, not 30. Code that needs the true rate has to use
    // frameRateNum and frameRateDen.
    EXPECT_EQ(probe.engine.mediaInfo.frameRate, 29);
    EXPECT_EQ(probe.engine.mediaInfo.audioCodecId, AV_CODEC_ID_MP3);
}

TEST(Probe, ACoverPictureIsNoVideo) {
    fixture::TempFolder folder;
    // FFmpeg presents an embedded cover as a video stream flagged attached_pic, so a probe that
    // took the first video stream would report a picture here. Three containers are tried because
    // each stores its cover in its own way.
    for (const char* name : {"covered.flac", "covered.mp3", "covered.m4a"}) {
        SCOPED_TRACE(name);
        Probe probe(fixture::toneWithCover(folder, name, 1));
        ASSERT_EQ(probe.result, kProbeOk);
        const MediaInfo& info = probe.engine.mediaInfo;
        EXPECT_EQ(info.videoStreamIndex, -1);
        EXPECT_EQ(info.videoCodecId, 0);
        EXPECT_EQ(info.videoWidth, 0);
        EXPECT_EQ(info.frameRateNum, 0);
        EXPECT_GT(info.audioCodecId, 0);
    }
    // A video that carries a cover as well: the video is the video.
    const std::string cover = folder.file("cover.png");
    // The cover is 32 pixels wide and the film 64, so the reported width tells which of the two
    // streams was described.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i color=red:size=32x32 -frames:v 1 '" + cover + "'"));
    const std::string path = folder.file("film.mp4");
    // The maps give output stream 0 the film, 1 the sound and 2 the cover. In -c:v:1 and
    // -disposition:v:1 the number counts video streams only, so both mean the cover although it is
    // the third stream.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i "
                          "sine=duration=1 -i '" +
                          cover +
                          "' -map 0 -map 1 -map 2 -c:v:0 mpeg4 -c:v:1 png -c:a libmp3lame "
                          "-disposition:v:1 attached_pic '" +
                          path + "'"));
    Probe film(path);
    ASSERT_EQ(film.result, kProbeOk);
    EXPECT_EQ(film.engine.mediaInfo.videoWidth, 64);
    EXPECT_EQ(film.engine.mediaInfo.videoCodecId, AV_CODEC_ID_MPEG4);
}

TEST(Probe, TheAudioStreamIsChosenAsFfmpegChoosesIt) {
    // One flipped stream id in an MPEG program stream makes a second, bogus audio stream
    // of one packet (no rate, no channels) after the real one. The probe describes the
    // real stream, and a conversion takes it.
    fixture::TempFolder folder;
    const std::string good = folder.file("good.mpg");
    ASSERT_TRUE(
        runFfmpeg("-f lavfi -i sine=sample_rate=44100:duration=3 -c:a mp2 -f vob '" + good + "'"));
    std::string bytes;
    {
        // The inner block closes the input once the bytes are in memory. The empty braces stand
        // for the end-of-stream iterator.
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The length 4 must be given: the literal begins with a zero byte, and without a length the
    // string would end there and be empty.
    const std::string audioPacket("\0\0\1\xC0", 4);
    const std::size_t last = bytes.rfind(audioPacket);
    // Searching from last - 1 finds the packet before the final one, so the real stream still goes
    // on after the altered packet. If no packet were found at all, this search would also return
    // npos, so one assertion covers both.
    const std::size_t flipped = bytes.rfind(audioPacket, last - 1);
    ASSERT_NE(flipped, std::string::npos);
    // Offset 3 is the stream id, the last byte of the pattern. Overwriting one byte in place keeps
    // the file's size and every other position.
    bytes[flipped + 3] = '\xC1';
    const std::string path = folder.file("flipped.mpg");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the probe opens it.
    std::ofstream(path, std::ios::binary) << bytes;

    Probe probe(path);
    ASSERT_EQ(probe.result, kProbeOk);
    EXPECT_EQ(probe.engine.mediaInfo.audioStreamIndex, 0);
    EXPECT_EQ(probe.engine.mediaInfo.audioCodecId, AV_CODEC_ID_MP2);
    EXPECT_EQ(probe.engine.mediaInfo.sampleRate, 44100);
    EXPECT_EQ(probe.engine.mediaInfo.channels, 1);

    AVConvert& engine = probe.engine;
    // A single task, so the entries at index 0 describe the whole job. The settings go into the
    // engine that has just probed the same file.
    engine.setTaskCount(1);
    engine.inputNames[0] = path;
    engine.outputNames[0] = folder.file("flipped.mp3");
    engine.clipDuration[0] = kClipToEnd;
    engine.audioCodecId = AV_CODEC_ID_MP3;
    engine.audioBitRate = 128000;
    engine.sampleRate = 44100;
    engine.channels = 2;
    engine.startWorker(WorkerKind::Convert);
    // The status and the output file are read only after this returns; earlier the conversion
    // could still be running.
    engine.waitForWorker();
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    // All but the one packet that went to the bogus stream.
    EXPECT_NEAR(fixture::decode(engine.outputNames[0]).seconds(), 3.0, 0.1);
}

TEST(Probe, FilesThatAreNotMediaFail) {
    fixture::TempFolder folder;
    const std::string text = folder.file("notes.txt");
    std::ofstream(text) << "just some words, not a media file\n";
    EXPECT_EQ(Probe(text).result, kProbeCannotOpen);
    EXPECT_EQ(Probe(folder.file("missing.wav")).result, kProbeCannotOpen);
    EXPECT_EQ(Probe("").result, kProbeCannotOpen);

    const std::string whole = folder.file("whole.mp4");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=320x240:duration=1 -f lavfi -i sine=duration=1 "
                          "-c:v mpeg4 -c:a libmp3lame '" +
                          whole + "'"));
    const std::string cut = folder.file("cut.mp4");
    // An MP4 written with default options has its index at the end, behind the media data. The
    // first 2000 bytes therefore still look like an MP4 but lack what is needed to read the
    // streams.
    ASSERT_TRUE(std::system(("head -c 2000 '" + whole + "' > '" + cut + "'").c_str()) == 0);
    // Any negative code passes, so the test does not fix the step at which a cut file fails.
    EXPECT_LT(Probe(cut).result, 0);
}

TEST(Probe, UnknownDurationIsNegative) {
    fixture::TempFolder folder;
    const std::string path = folder.file("stream.mkv");
    // Matroska written to a pipe carries no duration.
    ASSERT_TRUE(std::system(("ffmpeg -nostdin -loglevel error -f lavfi -i sine=duration=2 -c:a "
                             "libvorbis -f matroska pipe:1 > '" +
                             path + "'")
                                .c_str()) == 0);
    Probe probe(path);
    ASSERT_EQ(probe.result, kProbeOk);
    // The muxer cannot go back in a pipe to fill in the length. The probe still succeeds, so
    // callers must check for a negative duration and not rely on the result code alone.
    EXPECT_LT(probe.engine.mediaInfo.durationSeconds, 0);
}

TEST(Probe, VideoWithoutDecoderIsRefused) {
    // A video stream whose codec has no decoder in this build: refused although the
    // audio could be decoded. Make one by patching the codec tag of an AVI.
    fixture::TempFolder folder;
    const std::string path = folder.file("odd.avi");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:duration=1 -f lavfi -i sine=duration=1 "
                          "-c:v mpeg4 -c:a pcm_s16le '" +
                          path + "'"));
    // Both tags are four bytes long, so the sizes and offsets stored in the AVI stay right and
    // only the codec becomes unknown. The g flag replaces each occurrence on a line, as the tag
    // can stand in more than one header.
    ASSERT_EQ(std::system(("perl -pi -e 's/FMP4/ZZZZ/g' '" + path + "'").c_str()), 0);
    Probe probe(path);
    EXPECT_EQ(probe.result, kProbeNoVideoDecoder);
}

TEST(Probe, PcmFilesReadFromTheHeaderGiveWhatTheFullAnalysisGives) {
    // WAV and AIFF headers give everything; the probe reads no samples for them, and its
    // fields are those of FFmpeg's full stream analysis.
    fixture::TempFolder folder;
    // An empty codec leaves the choice to FFmpeg's default for the file type. The rows vary sample
    // width, sample format, byte order, rate and channel count.
    const struct {
        const char* name;
        int rate, channels;
        const char* codec;
    } cases[] = {{"s16.wav", 44100, 2, ""},
                 {"mono.wav", 22050, 1, ""},
                 {"s24.wav", 48000, 2, "-c:a pcm_s24le"},
                 {"f32.wav", 32000, 6, "-c:a pcm_f32le"},
                 {"u8.wav", 8000, 1, "-c:a pcm_u8"},
                 {"tone.aiff", 44100, 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = fixture::tone(folder, c.name, 3.3, c.rate, c.channels, c.codec);
        AVFormatContext* input = nullptr;
        ASSERT_EQ(avformat_open_input(&input, path.c_str(), nullptr, nullptr), 0);
        // This is the reference: FFmpeg's own full analysis of the same file, run apart from the
        // probe.
        ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
        // The pointer belongs to input and dies with it, so the context is closed only after the
        // last comparison.
        const AVCodecParameters* audio = input->streams[0]->codecpar;
        Probe probe(path);
        ASSERT_EQ(probe.result, kProbeOk);
        const MediaInfo& info = probe.engine.mediaInfo;
        EXPECT_EQ(info.durationMicroseconds, input->duration);
        EXPECT_EQ(info.durationSeconds, 3);
        EXPECT_EQ(info.audioCodecId, audio->codec_id);
        // For s24.wav both sides should be 48000 × 24 bits × 2 channels = 2304000.
        EXPECT_EQ(info.audioBitRate, audio->bit_rate);
        // Rate and channels are compared with what the fixture was asked for, not with FFmpeg's
        // reading, so an error common to both readings would show.
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        avformat_close_input(&input);
    }
}

TEST(Probe, OnlyRegularFilesAreOpened) {
    // Reading a named pipe would wait for a writer for ever.
    fixture::TempFolder folder;
    const std::string pipe = folder.file("pipe.wav");
    // The name ends in .wav, so a refusal must come from the kind of file and not from its
    // extension.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(Probe(pipe).result, kProbeCannotOpen);
    EXPECT_EQ(Probe(folder.path().string()).result, kProbeCannotOpen);
    // A device that delivers zeros without end; reading it to the end would never finish.
    EXPECT_EQ(Probe("/dev/zero").result, kProbeCannotOpen);
}

TEST(Probe, ARefusedFileCarriesTheReason) {
    fixture::TempFolder folder;
    std::ofstream(folder.file("notes.txt")) << "just some words, not a media file\n";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -f lavfi -i sine=duration=1 -c:a "
                           "libvorbis -f matroska pipe:1 > '" +
                           folder.file("stream.mkv") + "'")
                              .c_str()),
              0);
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:duration=1 -f lavfi -i sine=duration=1 "
                          "-c:v mpeg4 -c:a pcm_s16le '" +
                          folder.file("odd.avi") + "'"));
    ASSERT_EQ(std::system(("perl -pi -e 's/FMP4/ZZZZ/g' '" + folder.file("odd.avi") + "'").c_str()),
              0);
    // stream.mkv shows that code and accepted() are different answers: the code is kProbeOk, yet
    // the file is refused because its length is unknown.
    const struct {
        std::string path;
        int code;
        const char* reason; // empty: accepted
    } cases[] = {
        {fixture::tone(folder, "good.wav", 1), kProbeOk, ""},
        {folder.file("notes.txt"), kProbeCannotOpen, "not a media file FFmpeg can read"},
        {folder.file("missing.wav"), kProbeCannotOpen, "No such file or directory"},
        {folder.path().string(), kProbeCannotOpen, "not a regular file"},
        {folder.file("stream.mkv"), kProbeOk, "its length is unknown"},
        {folder.file("odd.avi"), kProbeNoVideoDecoder, "its video stream cannot be decoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ProbeResult probe = probeMedia(c.path);
        EXPECT_EQ(probe.code, c.code);
        // An empty reason marks a row that must be accepted, so the comparison yields the expected
        // verdict.
        EXPECT_EQ(probe.accepted(), *c.reason == '\0');
        if (!probe.accepted()) {
            EXPECT_EQ(failureReason(probe.error), c.reason);
        }
    }
}

TEST(Probe, ProbingSideBySideKeepsTheOrderOfThePaths) {
    fixture::TempFolder folder;
    // All rates differ, so a sample rate identifies the file it came from and two swapped results
    // would be noticed.
    const int rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000};
    std::vector<std::string> paths;
    // Each rate adds a good file at an even index and a missing one right after it. Index 6 is
    // thus 22050.wav, from rates[3], and index 7 its missing partner.
    for (const int rate : rates) {
        paths.push_back(fixture::tone(folder, std::to_string(rate) + ".wav", 0.5, rate, 1));
        paths.push_back(folder.file("missing" + std::to_string(rate) + ".wav"));
    }
    const std::vector<ProbeResult> results = probeAll(paths, 5);
    ASSERT_EQ(results.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(results[i].accepted(), i % 2 == 0);
        // A failed probe leaves the rate at 0, so a value carried over from a neighbouring result
        // would be caught.
        EXPECT_EQ(results[i].info.sampleRate, i % 2 == 0 ? rates[i / 2] : 0);
    }
}

// Files a folder walk or a list reaches are judged by their content: the music of a real
// library folder is taken whatever its name, the rest beside it is not media.
TEST(Probe, FoundFilesAreJudgedByContentNotByName) {
    fixture::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder.file(name), std::ios::binary) << text;
        return folder.file(name);
    };
    // The name has no extension from which FFmpeg could derive a format, so the format is given
    // outright.
    fixture::tone(folder, "track01", 0.5, 44100, 2, "-f flac");
    // An MP3 frame holds 1152 samples, about 26 ms at 44100 Hz, so 0.05 s gives the content check
    // only a few frames to go by.
    fixture::tone(folder, "short.mp3", 0.05);
    // An ID3v2 tag larger than any quick look (a big cover) before the first frame.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i color=s=400x400,noise=alls=100 -frames:v 1 '" +
                          folder.file("noise.png") + "'"));
    ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=d=0.5 -i '" + folder.file("noise.png") +
                          "' -map 0 -map 1 -c:v copy -disposition:v attached_pic '" +
                          folder.file("big cover.mp3") + "'"));
    // Guards the setup: noise hardly compresses, which makes the picture big. With a file of
    // 262144 bytes or less the case would no longer test a large tag.
    ASSERT_GT(std::filesystem::file_size(folder.file("big cover.mp3")), 256u * 1024);
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=s=64x64:d=1 -frames:v 1 '" +
                          folder.file("cover.jpg") + "'"));
    // Only a picture stream and no sound, which is why the table expects a found file of this kind
    // to count as not media.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:rate=10 -t 1 -c:v mpeg4 '" +
                          folder.file("silent.mp4") + "'"));
    // The .ts extension is shared with MPEG transport streams, whose packets each begin with the
    // byte 0x47, the letter G. The text contains that letter once, and the loop brings it to about
    // 21 KB of plain source.
    std::string code = "// a TypeScript module\nexport const g = 'G';\n";
    for (int i = 0; i < 400; ++i)
        code += "export function f" + std::to_string(i) + "(x: number): number { return x; }\n";
    write("player.ts", code);
    write("album.cue", "FILE \"track01\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    write("rip.log", "Exact Audio Copy V1.0\n\nTrack  1\n  Peak level 98.0 %\n");
    write("info.nfo", "  Album ...... Test\n  Year ....... 2001\n");
    write("lyrics.lrc", "[00:01.00]first line\n[00:02.50]second line\n");
    write("empty.dat", "");
    // Sound that does not open is a damaged file, reported as ever.
    const std::string flac = folder.file("track01");
    std::ifstream whole(flac, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // The FLAC marker and its stream info block take 42 bytes, so 60 bytes still show that this is
    // sound but end before any audio.
    write("cut.flac", bytes.substr(0, 60));

    // cut.flac is the row with both flags false: it is recognised as sound, so it must be reported
    // as refused and not passed over as something else.
    const struct {
        const char* name;
        bool notMedia;
        bool accepted;
    } cases[] = {
        {"track01", false, true},    {"short.mp3", false, true},  {"big cover.mp3", false, true},
        {"cover.jpg", true, false},  {"silent.mp4", true, false}, {"player.ts", true, false},
        {"album.cue", true, false},  {"rip.log", true, false},    {"info.nfo", true, false},
        {"lyrics.lrc", true, false}, {"empty.dat", true, false},  {"cut.flac", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin matters here: the same file may be set aside as not media when found, but not
        // when it is named.
        const ProbeResult found = probeMedia(folder.file(c.name), {}, ProbeOrigin::Found);
        EXPECT_EQ(found.notMedia, c.notMedia);
        EXPECT_EQ(found.accepted(), c.accepted);
        // A file the user names is tried and reported, never left out.
        const ProbeResult named = probeMedia(folder.file(c.name));
        EXPECT_FALSE(named.notMedia);
        // Only one direction is checked. A named file that would be passed over when found, such
        // as silent.mp4, may be accepted or refused as far as this test goes.
        if (c.accepted) {
            EXPECT_TRUE(named.accepted());
        }
    }
    // A folder is not media either.
    EXPECT_TRUE(probeMedia(folder.path().string(), {}, ProbeOrigin::Found).notMedia);
}
