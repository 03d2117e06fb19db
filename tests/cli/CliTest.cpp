// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built sorvanta-cli on media generated for the test.

#include "CliFixture.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using fixture::runFfmpeg;
using namespace cli_fixture;

namespace {

// Each row runs one convert of a 2 s input and checks four things: the exit code, the exact text
// of both output streams, the format of the file written and its length. The expected path is
// relative because cli() changes into the test folder first and "-o out" is printed as given.
TEST_F(CliTest, ConvertWritesOneOutputPerInputWithTheChosenSettings) {
    // 32000 Hz mono, so "source" is told apart from each profile's defaults.
    const std::string input = makeAudio("song.wav", 2, 32000, 1);
    // A row that names neither -r nor -c shows what its profile picks by itself: MP3, WMA and AAC
    // turn the 32000 Hz mono input into 44100 Hz stereo, while the FLAC row keeps 32000 Hz mono.
    // The ogg row has to ask for that with "source".
    const struct {
        const char* options;
        const char* extension;
        const char* codec; // decoder of the output
        int rate, channels;
    } cases[] = {
        {"", ".mp3", "mp3float", 44100, 2},
        {"-b 64 -r 22050 -c 1", ".mp3", "mp3float", 22050, 1},
        {"-p wma", ".wma", "wmav2", 44100, 2},
        {"--profile wma --encoder WMA7 --bitrate 96 --sample-rate 32000 --channels 1", ".wma",
         "wmav1", 32000, 1},
        {"-q 2 -c 1", ".mp3", "mp3float", 44100, 1},
        {"-p aac -b 96", ".m4a", "aac", 44100, 2},
        {"-p opus -c 1", ".opus", "opus", 48000, 1},
        {"-p ogg -q 3 -r source -c source", ".ogg", "vorbis", 32000, 1},
        {"-p flac --bits 24 -q 8", ".flac", "flac", 32000, 1},
        {"-p wav -r 22050 -c 2", ".wav", "pcm_s16le", 22050, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // The folder is made beforehand because convert reports a folder it creates on stderr, and
        // the check below wants stderr empty.
        fs::create_directory(dir / "out");
        const CliRun run = cli(std::string("convert -o out ") + c.options + " song.wav");
        const std::string output = "out/song" + std::string(c.extension);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "Completed: " + output + "\n");
        EXPECT_EQ(run.err, ""); // no progress line when stderr is not a terminal
        const fixture::Decoded d = decoded(output);
        EXPECT_EQ(d.codec, c.codec);
        EXPECT_EQ(d.sampleRate, c.rate);
        EXPECT_EQ(d.channels, c.channels);
        // The MP3 rows must match the source length to a millisecond, so encoder padding left in
        // the sound would fail them. The other formats get a tenth of a second.
        EXPECT_NEAR(d.seconds(), 2.0, std::string(c.extension) == ".mp3" ? 0.001 : 0.1);
        // Several rows write song.mp3. Without this clean-up the second one would find the name
        // taken and write song(0).mp3, which the expected path does not allow for.
        fs::remove_all(dir / "out");
    }
}

// Two of the four inputs are unusable, yet the other two are still converted. The exit code is 1
// as soon as one input was refused, and the reasons go to stderr while stdout lists just the
// converted files.
TEST_F(CliTest, ConvertSkipsInvalidInputsAndNamesOutputsLikeTheMainWindow) {
    makeAudio("a.wav", 1);
    makeAudio("README", 1, 44100, 2, "-f wav"); // no extension: README.mp3
    std::ofstream(dir / "notes.txt") << "not media\n";
    std::ofstream(dir / "a.mp3") << "already here\n";
    const CliRun run = cli("convert a.wav notes.txt README missing.wav");
    EXPECT_EQ(run.exitCode, 1);
    // Without -o the outputs go to the current folder and are shown with a leading "./". The name
    // a.mp3 is taken, so the first output moves on to a(0).mp3.
    EXPECT_EQ(run.out, "Completed: ./a(0).mp3\nCompleted: ./README.mp3\n");
    EXPECT_EQ(run.err, "File:notes.txt is invalid! (not a media file FFmpeg can read)\n"
                       "File:missing.wav is invalid! (No such file or directory)\n");
    EXPECT_EQ(readAll(dir / "a.mp3"), "already here\n"); // never overwritten
    EXPECT_NEAR(decoded("a(0).mp3").seconds(), 1.0, 0.001);
}

// An input that can be probed becomes a task, so its failure is a "Failure:" line on stdout with
// the input's name, unlike the "is invalid!" line on stderr for a file that cannot be read. The
// task after it still runs.
TEST_F(CliTest, ConvertReportsATaskTheEngineFails) {
    // A video without sound probes well but has nothing to convert.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=160x120:rate=10 -t 1 -c:v mpeg4 '" +
                          folder.file("silent.mp4") + "'"));
    makeAudio("b.wav", 1);
    const CliRun run = cli("convert silent.mp4 b.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Failure: silent.mp4\nCompleted: ./b.mp3\n");
    EXPECT_FALSE(fs::exists(dir / "silent.mp3"));
}

TEST_F(CliTest, ClipRangeGoesToEveryInput) {
    makeAudio("long.wav", 4);
    makeAudio("other.wav", 3, 48000, 1);
    makeAudio("short.wav", 1);
    // -t is an end position, not a duration: 1 s to 3 s gives 2 s from both the 4 s and the 3 s
    // input. The 1 s input has nothing left at the start position, so its task fails and the exit
    // code is 1.
    const CliRun run = cli("convert -s 00:00:01 -t 00:00:03 long.wav short.wav other.wav");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // short.wav ends where the clip starts: nothing to convert, no empty file.
    EXPECT_EQ(run.out, "Completed: ./long.mp3\nFailure: short.wav\nCompleted: ./other.mp3\n");
    EXPECT_FALSE(fs::exists(dir / "short.mp3"));
    EXPECT_NEAR(decoded("long.mp3").seconds(), 2.0, 0.001);
    EXPECT_NEAR(decoded("other.mp3").seconds(), 2.0, 0.001);

    // Only a start: from there to the true end of each input.
    ASSERT_EQ(cli("convert -o . -s 00:00:02 long.wav").exitCode, 0);
    // The first run already took long.mp3, so this output is long(0).mp3. From 2 s to the end of a
    // 4 s input leaves 2 s.
    EXPECT_NEAR(decoded("long(0).mp3").seconds(), 2.0, 0.001);

    // Two MP3s joined into one: the header's length is read from the first one's rate, 4 s
    // of 12. An end the user gives is honoured, also past the header's length; without one
    // the range runs to the true end.
    makeAudio("fast.mp3", 4, 44100, 2, "-c:a libmp3lame -b:a 320k");
    makeAudio("slow.mp3", 8, 44100, 2, "-c:a libmp3lame -b:a 32k");
    ASSERT_TRUE(shell("cat fast.mp3 slow.mp3 > joined.mp3 && mkdir cut whole"));
    ASSERT_EQ(cli("convert -o cut -s 00:00:01 -t 00:00:06 joined.mp3").exitCode, 0);
    // The range of 1 s to 6 s is 5 s long. An end cut back to the header's 4 s would leave 3 s.
    EXPECT_NEAR(decoded("cut/joined.mp3").seconds(), 5.0, 0.03);
    ASSERT_EQ(cli("convert -o whole -s 00:00:01 joined.mp3").exitCode, 0);
    // The whole sound is 4 + 8 = 12 s, less the first second makes 11 s. Stopping at the header's
    // length would again give 3 s.
    EXPECT_NEAR(decoded("whole/joined.mp3").seconds(), 11.0, 0.2);
}

TEST_F(CliTest, AnEndTheUserSetIsHonouredWhereTheHeaderUnderstatesTheLength) {
    // Two MP3s joined: 10 s, which the first one's bit rate gives as 5 s.
    makeAudio("a.mp3", 4, 44100, 2, "-c:a libmp3lame -b:a 320k");
    makeAudio("b.mp3", 6, 44100, 2, "-c:a libmp3lame -b:a 64k");
    ASSERT_TRUE(shell("cat a.mp3 b.mp3 > joined.mp3"));
    fs::create_directory(dir / "out");
    // Every row reads the same 10 s file, and the expected length is the end minus the start: 8 -
    // 2 = 6 s, and 8 - 2.5 = 5.5 s for the last row, where "8" alone means seconds and "0:02.5"
    // minutes and seconds.
    const struct {
        const char* options;
        double seconds;
    } cases[] = {
        {"", 10},           // no end: to the true end
        {"-t 00:00:06", 6}, // past the header's length
        {"-t 00:00:05", 5}, // at the header's length
        {"-s 00:00:02 -t 00:00:08", 6},
        {"-s 0:02.5 -t 8", 5.5}, // fractions, and fewer fields
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const CliRun run = cli(std::string("convert -o out ") + c.options + " joined.mp3");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NEAR(decoded("out/joined.mp3").seconds(), c.seconds, 0.06);
        // Frees the plain name for the next row. Otherwise that row would write joined(0).mp3 and
        // the length check would read the file of the row before.
        fs::remove(dir / "out/joined.mp3");
    }
}

TEST_F(CliTest, ConvertAndMergeCreateAMissingOutputFolderAndSaySo) {
    makeAudio("a.wav", 3);
    makeAudio("b.wav", 2, 22050, 1);
    const CliRun converted = cli("convert -o made/folder a.wav");
    EXPECT_EQ(converted.exitCode, 0) << converted.err;
    EXPECT_EQ(converted.out, "Completed: made/folder/a.mp3\n");
    // The notice goes to stderr, so stdout keeps one line per task, and it does not change the
    // exit code of 0.
    EXPECT_EQ(converted.err, "sorvanta-cli: created the output folder made/folder\n");
    EXPECT_NEAR(decoded("made/folder/a.mp3").seconds(), 3.0, 0.001);

    // A run that writes nothing leaves no folder behind.
    std::ofstream(dir / "junk.wav") << "junk";
    // Nothing here can be converted: junk.wav is not media, and b.wav is 2 s long with a start at
    // 9 s. The options after the file names are still read as options. The check looks at "never",
    // the upper of the two folders, so a parent left behind would fail it too.
    const CliRun failed = cli("convert -o never/made junk.wav b.wav -s 00:00:09");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "never"));

    const CliRun merged = cli("merge -o new a.wav b.wav");
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    // A merge prints one line per input, and both lines name the same file. The directory count
    // that follows proves that there really is one output and not a second one.
    EXPECT_EQ(merged.out, "Completed: new/a.mp3\nCompleted: new/a.mp3\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "new"), fs::directory_iterator()), 1);
    const fixture::Decoded file = decoded("new/a.mp3");
    // The 3 s and 2 s inputs add up to 5 s. The second input is 22050 Hz mono, so it must be
    // resampled to the 44100 Hz stereo of the output; joined without that it would play at the
    // wrong length.
    EXPECT_NEAR(file.seconds(), 5.0, 0.001);
    EXPECT_EQ(file.sampleRate, 44100);
    EXPECT_EQ(file.channels, 2);
}

// "-" as a FILE reads standard input and -o - writes the one output to standard output, so
// sorvanta-cli sits in a pipe; the lines then go to stderr, and nothing is left behind.
TEST_F(CliTest, StandardInputAndOutputInAPipe) {
    makeAudio("in.flac", 2, 44100, 2, "-c:a flac");
    // TMPDIR points to an empty folder of the test, so temporary files that honour it would land
    // there. The is_empty check after the three pipe runs then shows whether one was left behind.
    fs::create_directory(dir / "tmp");
    // These runs go through shell() because cli() ties standard input to /dev/null and sends
    // standard output to a file it reads back as text and deletes.
    ASSERT_TRUE(shell("TMPDIR=tmp '" SORVANTA_CLI "' convert -p wav -o - - < in.flac "
                      "> out.wav 2> err.txt"));
    EXPECT_EQ(readAll(dir / "err.txt"), "Completed: -\n");
    const fixture::Decoded piped = decoded("out.wav");
    EXPECT_EQ(piped.codec, "pcm_s16le");
    // The sample count is exact, 2 * 44100 = 88200 per channel, so a sound cut short or padded in
    // the pipe would fail.
    EXPECT_EQ(piped.samples, 2 * 44100);
    ASSERT_TRUE(shell("TMPDIR=tmp '" SORVANTA_CLI "' convert --json - < in.flac > json.txt"));
    // rfind with position 0 can match just at the start, so this tests a prefix. With no file name
    // to borrow, the output of standard input is called stdin.mp3, and as it goes to a file the
    // JSON stays on stdout.
    EXPECT_EQ(readAll(dir / "json.txt").rfind("{\"input\":\"-\",\"output\":\"./stdin.mp3\"", 0), 0u)
        << readAll(dir / "json.txt");
    EXPECT_NEAR(decoded("stdin.mp3").seconds(), 2.0, 0.001);
    ASSERT_TRUE(shell("TMPDIR=tmp '" SORVANTA_CLI "' merge -p wav -o - in.flac in.flac "
                      "> merged.wav 2> /dev/null"));
    EXPECT_EQ(decoded("merged.wav").samples, 4 * 44100);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    // Each of these asks for something one stream cannot give: two outputs on standard output,
    // standard input read twice, a file list and a sound from the same standard input, or a look
    // for an existing file where there is none. They count as usage errors, so the exit code is 2
    // and stdout stays empty.
    for (const char* arguments :
         {"convert -o - in.flac out.wav", "convert - -", "convert --files-from - -",
          "convert -o - --skip-existing in.flac"}) {
        SCOPED_TRACE(arguments);
        const CliRun refused = cli(arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    }
}

TEST_F(CliTest, MergeSkipsAnInvalidInputAndNamesTheFileAfterTheFirstMerged) {
    std::ofstream(dir / "junk.mp3") << "junk";
    makeAudio("x.wav", 1);
    makeAudio("y.wav", 1);
    std::ofstream(dir / "x.wma") << "taken";
    // junk.mp3 comes first on the command line but is dropped, so the merged file is named after
    // x.wav. As x.wma is taken, the name becomes x(0).wma.
    const CliRun run = cli("merge -p wma junk.mp3 x.wav y.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File:junk.mp3 is invalid! (not a media file FFmpeg can read)\n");
    EXPECT_EQ(run.out, "Completed: ./x(0).wma\nCompleted: ./x(0).wma\n");
    EXPECT_NEAR(decoded("x(0).wma").seconds(), 2.0, 0.15);
}

TEST_F(CliTest, MergeWithCueWritesACueSheetBesideTheMergedFile) {
    makeAudio("x.wav", 1, 44100, 2, "-metadata title=One");
    makeAudio("y.wav", 1.5);
    std::ofstream(dir / "x.cue") << "taken";
    // The sound and the cue sheet look for a free name separately: x.flac is free while x.cue is
    // taken. The FILE entry in x(0).cue must therefore name x.flac and not follow the number in
    // its own name.
    const CliRun run = cli("merge --cue -p flac x.wav y.wav");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Completed: ./x.flac\nCompleted: ./x.flac\nCue sheet: ./x(0).cue\n");
    EXPECT_EQ(readAll(dir / "x.cue"), "taken");
    // The first title comes from the file's title tag, the second from the file name without its
    // extension, as y.wav has no tag. Index times are minutes:seconds:frames, so the second track
    // starts at 00:01:00, one second in, where the first one ends. Lines end in CR LF.
    EXPECT_EQ(readAll(dir / "x(0).cue"), "FILE \"x.flac\" WAVE\r\n"
                                         "  TRACK 01 AUDIO\r\n"
                                         "    TITLE \"One\"\r\n"
                                         "    INDEX 01 00:00:00\r\n"
                                         "  TRACK 02 AUDIO\r\n"
                                         "    TITLE \"y\"\r\n"
                                         "    INDEX 01 00:01:00\r\n");
}

TEST_F(CliTest, InfoShowsTheFileInformationTexts) {
    makeAudio("tone.mp3", 2, 44100, 2, "-c:a libmp3lame -b:a 128k");
    makeAudio("mono.wav", 1, 22050, 1);
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=640x480:rate=30000/1001 -f lavfi -i "
                          "sine=sample_rate=48000 -t 1 -c:v mpeg4 -c:a aac -ac 6 '" +
                          folder.file("clip.mp4") + "'"));
    const CliRun run = cli("info tone.mp3 mono.wav clip.mp4");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> shown = lines(run.out);
    // Each file gives a block of 10 lines, and a blank line stands between blocks: 3 * 10 + 2 =
    // 32. The blocks thus start at index 0, 11 and 22, which the indices below rely on. ASSERT
    // stops the test here, before an index could run past the end.
    ASSERT_EQ(shown.size(), 32u) << run.out;
    const std::vector<std::string> tone(shown.begin(), shown.begin() + 10);
    // An audio file still has the video lines, with their values left empty, so the block keeps
    // its 10 lines and its labels stay in place.
    EXPECT_EQ(tone,
              (std::vector<std::string>{"File Name: tone.mp3", "Media Length: 00:00:02", "Video",
                                        "  Resolution: ", "  Frame Rate: ", "  Bit Rate: ", "Audio",
                                        "  Bit Rate: 128 Kbps", "  Samples: 44100 Hz",
                                        "  Channel: 2 Channel stereo"}));
    EXPECT_EQ(shown[10], "");
    EXPECT_EQ(shown[11], "File Name: mono.wav");
    // 22050 samples of 16 bits on one channel are 352800 bits a second, shown as 352: the rest is
    // cut off, not rounded.
    EXPECT_EQ(shown[18], "  Bit Rate: 352 Kbps");
    EXPECT_EQ(shown[20], "  Channel: 1 Channel Mono");
    EXPECT_EQ(shown[22], "File Name: clip.mp4");
    EXPECT_EQ(shown[23], "Media Length: 00:00:01");
    EXPECT_EQ(shown[25], "  Resolution: 640*480");
    // The rate is the fraction 30000/1001, about 29.97003, shown with two decimals.
    EXPECT_EQ(shown[26], "  Frame Rate: 29.97 fps");
    // The video's bit rate depends on the encoder, so just the label and the unit are checked.
    EXPECT_EQ(shown[27].rfind("  Bit Rate: ", 0), 0u);
    EXPECT_NE(shown[27].find(" Kbps"), std::string::npos);
    EXPECT_EQ(shown[30], "  Samples: 48000 Hz");
    EXPECT_EQ(shown[31], "  Channel: 6 Channel stereo");

    std::ofstream(dir / "broken.mp3") << "x";
    const CliRun invalid = cli("info broken.mp3 mono.wav");
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err, "File:broken.mp3 is invalid! (not a media file FFmpeg can read)\n");
    // The refused file leaves no empty block or blank line on stdout; the first line there belongs
    // to the next file.
    EXPECT_EQ(lines(invalid.out).front(), "File Name: mono.wav");
}

TEST_F(CliTest, LoudnessIsMeasuredTaggedAndNormalised) {
    // A 1 kHz tone of -23 dBFS peak in both channels: -23 LUFS.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i aevalsrc='0.0707946*sin(2*PI*1000*t)|0.0707946*sin(2*PI*"
                          "1000*t):s=44100:d=4' '" +
                          folder.file("tone.wav") + "'"));
    const CliRun info = cli("info --loudness tone.wav");
    EXPECT_EQ(info.exitCode, 0) << info.err;
    const std::vector<std::string> shown = lines(info.out);
    ASSERT_GE(shown.size(), 4u);
    // The loudness lines come last in the block, so they are compared from the end. A steady tone
    // has no spread between loud and quiet parts, hence a range of 0.0 LU.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 4, shown.end()),
              (std::vector<std::string>{"Loudness", "  Integrated: -23.0 LUFS", "  Range: 0.0 LU",
                                        "  True Peak: -23.0 dBTP"}));

    // Made beforehand so that no notice of a created folder joins stderr, where the second run
    // below must leave exactly one line.
    fs::create_directory(dir / "out");
    const CliRun run = cli("convert -o out -b 320 --replaygain album --normalise -16 tone.wav");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const fixture::Decoded out = decoded("out/tone.mp3");
    // ReplayGain aims at -18 LUFS, and the tag describes the sound as written: normalised to -16
    // LUFS it needs -18 - (-16) = -2 dB. Measured on the input it would be +5 dB. With a single
    // input the album gain equals the track gain.
    EXPECT_EQ(out.tags.at("replaygain_track_gain"), "-2.00 dB");
    EXPECT_EQ(out.tags.at("replaygain_album_gain"), "-2.00 dB");
    // Seven dB louder.
    EXPECT_NEAR(out.peak(1, 3) / decoded("tone.wav").peak(1, 3), std::pow(10, 7 / 20.0), 0.02);
    EXPECT_EQ(run.err.find("under the target"), std::string::npos) << run.err;

    // The target reached is said where the ceiling keeps the sound under it.
    const CliRun loudest = cli("convert -o out --normalise 0 tone.wav");
    EXPECT_EQ(loudest.exitCode, 0) << loudest.err;
    const std::vector<std::string> said = lines(loudest.err);
    ASSERT_EQ(said.size(), 1u) << loudest.err;
    EXPECT_NE(said[0].find("tone.wav: normalised to -"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("under the target of 0 LUFS"), std::string::npos) << said[0];
}

TEST_F(CliTest, ReplayGainTagsMergesCopiesAndWav) {
    // -23 LUFS: a track gain of +5 dB.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i aevalsrc='0.0707946*sin(2*PI*1000*t)|0.0707946*sin(2*PI*"
                          "1000*t):s=44100:d=2' -c:a flac '" +
                          folder.file("a.flac") + "'"));
    // With two identical inputs the merged sound has the same loudness as one of them, so the same
    // +5 dB, from -18 - (-23), holds for every row.
    fs::copy_file(dir / "a.flac", dir / "b.flac");
    // A merge, of the original sound too, is tagged as one track; WAV in its ID3 chunk.
    const struct {
        const char* command;
        const char* output;
    } cases[] = {
        {"merge -p mp3 -o merged-mp3 --replaygain track a.flac b.flac", "merged-mp3/a.mp3"},
        {"merge -p copy -o merged-copy --replaygain track a.flac b.flac", "merged-copy/a.flac"},
        {"convert -p wav -o . --replaygain album a.flac", "a.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun run = cli(c.command);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const fixture::Decoded out = decoded(c.output);
        // ASSERT is needed before the value is read, because at() throws when the tag is missing.
        // atof then takes the number and stops at the " dB" behind it.
        ASSERT_EQ(out.tags.count("replaygain_track_gain"), 1u);
        EXPECT_NEAR(std::atof(out.tags.at("replaygain_track_gain").c_str()), 5, 0.05);
    }
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndOneLine) {
    makeAudio("a.wav", 1);
    makeAudio("b.wav", 1);
    // Both input files exist, so each command is refused for its wording and not for a missing
    // file. A refusal means exit code 2, nothing on stdout and a single stderr line that starts
    // with the program's name.
    for (const char* arguments :
         {"", "play a.wav", "convert", "convert -x a.wav", "convert --loud a.wav",
          "convert -b 100 a.wav", "convert -r 44000 a.wav", "convert -c 6 a.wav",
          // What the settings dialog does not offer: MP3 at 48 kbps or 24000 Hz.
          "convert -b 48 a.wav", "convert -r 24000 a.wav", "convert -p ape a.wav",
          "convert -r source a.wav", "convert -p ogg -b 128 a.wav", "convert -b 128 -q 2 a.wav",
          "convert -q 10 a.wav", "convert -p aac -q 2 a.wav", "convert -p flac --bits 32 a.wav",
          "convert --bits 16 a.wav", "convert -p flac -e WAV a.wav",
          "convert -p opus -r 44100 a.wav", "convert -e WMA8 a.wav", "convert -p wma -e MP3 a.wav",
          "convert -s 1:2. a.wav", "convert -s 1:2:3:4 a.wav", "convert -s 1.5:00 a.wav",
          "convert -s 00:00:05 -t 00:00:02 a.wav", "convert -t 00:00:00 a.wav", "convert a.wav -o",
          "merge a.wav", "merge -s 00:00:01 a.wav b.wav", "info", "info -p wma a.wav",
          "convert --replaygain both a.wav", "convert --normalise 3 a.wav",
          "convert --normalise loud a.wav", "convert --loudness a.wav",
          // A copy cannot change the sound's loudness.
          "convert -p copy --normalise -16 a.wav", "merge -p copy --normalise -23 a.wav b.wav",
          "convert --cue a.wav"}) {
        SCOPED_TRACE(arguments);
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("sorvanta-cli: ", 0), 0u) << run.err;
    }
    // A refused command must stop before it converts anything, so neither the MP3 nor the WMA name
    // may have appeared.
    EXPECT_FALSE(fs::exists(dir / "a.mp3"));
    EXPECT_FALSE(fs::exists(dir / "a.wma"));

    // Help that was asked for is not an error: it goes to stdout with exit code 0.
    const CliRun help = cli("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("sorvanta-cli merge   [options] FILE..."), std::string::npos);
}

TEST_F(CliTest, FailuresSayWhyOnStderr) {
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=160x120:rate=10 -t 1 -c:v mpeg4 '" +
                          folder.file("silent.mp4") + "'"));
    makeAudio("long.flac", 120);
    makeAudio("ok.wav", 1);
    // A file-size limit plays a full disk: writes past it fail with "File too large".
    const CliRun run =
        cli("convert -j 1 silent.mp4 long.flac ok.wav", "ulimit -f 200 && trap '' XFSZ &&");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Failure: silent.mp4\nFailure: long.flac\nCompleted: ./ok.mp3\n");
    EXPECT_EQ(run.err, "sorvanta-cli: silent.mp4: no audio stream\n"
                       "sorvanta-cli: long.flac: File too large\n");
    // The output that hit the limit is removed, not left truncated under its final name.
    EXPECT_FALSE(fs::exists(dir / "long.mp3"));

    std::ofstream(dir / "taken") << "a file";
    // An -o that names an existing plain file is a usage error with exit code 2, found before a
    // task starts.
    const CliRun notFolder = cli("convert -o taken ok.wav");
    EXPECT_EQ(notFolder.exitCode, 2);
    EXPECT_NE(notFolder.err.find("the output folder taken is not a folder"), std::string::npos)
        << notFolder.err;
}

TEST_F(CliTest, APictureLeftOutIsNamedOnStderrOfACompletedTask) {
    // 17 MiB: past the 24-bit length of FLAC's picture block.
    std::ofstream(dir / "large.jpg", std::ios::binary) << std::string(17 << 20, '\x5a');
    ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=d=1 -c:a flac -attach '" +
                          (dir / "large.jpg").string() + "' -metadata:s:t mimetype=image/jpeg '" +
                          (dir / "large.mka").string() + "'"));
    const CliRun run = cli("convert -p flac large.mka");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Completed: ./large.flac\n");
    EXPECT_EQ(run.err,
              "sorvanta-cli: large.mka: a picture too large for this format was left out\n");
}

// A real full disk, where the user namespaces allow a small tmpfs: the sound fits, the
// cover TagLib adds after it does not.
TEST_F(CliTest, ADiskThatFillsWhileTheCoverGoesInFailsTheTaskAndKeepsNothing) {
    // The cover's 400 KiB are twice the 200 KiB of the tmpfs mounted below, so it cannot fit
    // whatever the sound takes.
    std::ofstream(dir / "cover.jpg", std::ios::binary) << std::string(400 * 1024, '\x5a');
    ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=d=2 -c:a flac -metadata title=Night -attach '" +
                          (dir / "cover.jpg").string() + "' -metadata:s:t mimetype=image/jpeg '" +
                          (dir / "tagged.mka").string() + "'"));
    fs::create_directory(dir / "small");
    const std::string mount = "mount -t tmpfs -o size=200k tmpfs small";
    // A trial mount in a namespace of its own, which vanishes when the command ends. unshare -r
    // makes the user root inside it, which mounting needs; systems that forbid this skip the test.
    if (!shell("unshare -rm sh -c '" + mount + "' 2>/dev/null"))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // The tmpfs lives as long as the namespace: what it holds is counted inside.
    ASSERT_TRUE(shell("unshare -rm sh -c '" + mount +
                      " && \"$0\" convert -o small tagged.mka > out.txt 2> err.txt < /dev/null;"
                      " echo $? > status.txt; ls -A small | wc -l > left.txt' '" SORVANTA_CLI "'"));
    EXPECT_EQ(readAll(dir / "status.txt"), "1\n");
    EXPECT_EQ(readAll(dir / "out.txt"), "Failure: tagged.mka\n");
    EXPECT_EQ(readAll(dir / "err.txt"), "sorvanta-cli: tagged.mka: No space left on device\n");
    EXPECT_EQ(readAll(dir / "left.txt"), "0\n");
}

TEST_F(CliTest, NamesWithControlCharactersStayOnOneLine) {
    makeAudio("two\nlines.wav", 1);
    makeAudio("back\\slash.wav", 1);
    // The line break in a name is printed as \n and a backslash is doubled, so a real backslash
    // followed by "n" cannot be mistaken for a line break. Just the printed text is escaped: the
    // file on disk keeps its true name.
    const CliRun run = cli("convert 'two\nlines.wav' 'back\\slash.wav'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Completed: ./two\\nlines.mp3\nCompleted: ./back\\\\slash.mp3\n");
    EXPECT_TRUE(fs::exists(dir / "two\nlines.mp3"));

    // A name cannot forge a line of the file information or move the terminal's cursor.
    makeAudio("x\nFile Name: \x1b[2Jforged.wav", 1);
    const CliRun info = cli("info 'x\nFile Name: \x1b[2Jforged.wav'");
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(lines(info.out).front(), "File Name: x\\nFile Name: \\x1b[2Jforged.wav");
    // One file gives 10 lines. A line break passed on as it is would make 11, the extra one
    // looking like a "File Name:" line.
    EXPECT_EQ(lines(info.out).size(), 10u) << info.out;
}

TEST_F(CliTest, MergeCreatesMissingParentsAndLeavesNoFolderWhenAllFail) {
    makeAudio("a.wav", 1);
    makeAudio("b.wav", 1);
    const CliRun merged = cli("merge -o deep/er/folder a.wav b.wav");
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_NEAR(decoded("deep/er/folder/a.mp3").seconds(), 2.0, 0.001);

    for (const char* name : {"v1.mp4", "v2.mp4"})
        ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x64:rate=10 -t 1 -c:v mpeg4 '" +
                              folder.file(name) + "'"));
    // Both videos have no sound, so the merge has nothing to write. Checking "new" rather than
    // "new/folder" shows that the created parent is gone as well.
    const CliRun failed = cli("merge -o new/folder v1.mp4 v2.mp4");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "Failure: v1.mp4\nFailure: v2.mp4\n");
    EXPECT_FALSE(fs::exists(dir / "new"));

    // A folder that cannot be made fails every task, one line each.
    std::ofstream(dir / "taken") << "a file";
    // Here the parent of the wanted folder is a plain file, which shows when the folder is
    // created. The tasks then fail with exit code 1, and the shared reason is given once on
    // stderr.
    const CliRun blocked = cli("merge -o taken/folder a.wav b.wav");
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_EQ(blocked.out, "Failure: a.wav\nFailure: b.wav\n");
    EXPECT_EQ(blocked.err,
              "sorvanta-cli: cannot create the output folder taken/folder: Not a directory\n");
}

TEST_F(CliTest, JobsConvertSeveralFilesAtOnceWithTheSameResults) {
    // The lengths differ so that with four jobs a later, shorter input can finish before an
    // earlier one. The output must list them in the order given all the same.
    const std::vector<double> lengths = {3, 1, 2, 0.5, 2.5};
    std::string files;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        makeAudio("in" + std::to_string(i) + ".wav", lengths[i]);
        files += " in" + std::to_string(i) + ".wav";
    }
    makeAudio("same.wav", 1);
    fs::create_directory(dir / "other");
    makeAudio("other/same.wav", 2);
    // Both inputs lead to ./same.mp3, as outputs go to the current folder whatever folder the
    // input is in. The lengths of 1 s and 2 s tell below which input got which name, even if the
    // second one finishes first.
    files += " same.wav other/same.wav";
    const CliRun run = cli("convert --jobs 4" + files);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Lines in task order; of two inputs with one name the earlier gets the plain name.
    EXPECT_EQ(run.out, "Completed: ./in0.mp3\nCompleted: ./in1.mp3\nCompleted: ./in2.mp3\n"
                       "Completed: ./in3.mp3\nCompleted: ./in4.mp3\nCompleted: ./same.mp3\n"
                       "Completed: ./same(0).mp3\n");
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(decoded("in" + std::to_string(i) + ".mp3").seconds(), lengths[i], 0.001);
    EXPECT_NEAR(decoded("same.mp3").seconds(), 1, 0.001);
    EXPECT_NEAR(decoded("same(0).mp3").seconds(), 2, 0.001);

    for (const char* arguments :
         {"convert -j 0 in0.wav", "convert -j x in0.wav", "convert -j 99999 in0.wav",
          "merge -j 2 in0.wav in1.wav", "convert -s 9999999999999999:00:00 in0.wav",
          // Minutes and seconds past 59 are no time, not a time further on.
          "convert -s 99:99:99 in0.wav", "convert -t 00:60:00 in0.wav",
          "convert -t 00:00:60 in0.wav"}) {
        SCOPED_TRACE(arguments);
        const CliRun refused = cli(arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    }
    // An hour count this large must be reported as out of range, not overflow into some other time
    // that would be accepted.
    EXPECT_NE(cli("convert -t 9999999999999999:00:00 in0.wav").err.find("out of range"),
              std::string::npos);
}

TEST_F(CliTest, NoSplitEncodesALongFileOnOneEncoder) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: nothing is ever split";
    makeAudio("long.wav", 62);
    fs::create_directory(dir / "split");
    fs::create_directory(dir / "one");
    ASSERT_EQ(cli("convert -o split long.wav").exitCode, 0);
    ASSERT_EQ(cli("convert --no-split -o one long.wav").exitCode, 0);
    // Both hold the whole sound; only the split one differs from one encoder's bytes.
    EXPECT_EQ(decoded("split/long.mp3").samples, 62 * 44100);
    EXPECT_EQ(decoded("one/long.mp3").samples, 62 * 44100);
    // Equal bytes would mean that the long file was not split in the first run or that --no-split
    // had no effect. The sample counts above, 62 * 44100 = 2734200, show that splitting loses and
    // repeats nothing at the joints.
    EXPECT_NE(readAll(dir / "split/long.mp3"), readAll(dir / "one/long.mp3"));
}

// Ctrl-C and SIGTERM (what a shutdown sends) keep the finalised partial output under its
// partial name, which every line names; a re-run that skips existing outputs converts the
// file again and writes its finished name.
TEST_F(CliTest, CtrlCKeepsTheFinalisedPartialOutputUnlessStartedWithItIgnored) {
    makeAudio("long.wav", 300);
    makeAudio("next.wav", 1);
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    const fs::path whole = dir / "long.mp3";
    const fs::path partial = dir / "long.partial.mp3";
    // The rows cover a caught Ctrl-C, one ignored from the start, and a caught SIGTERM whose
    // results are printed as JSON.
    const struct {
        int signal;
        bool ignored;
        bool json;
    } cases[] = {{SIGINT, false, false}, {SIGINT, true, false}, {SIGTERM, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                     (c.ignored ? " ignored at the start" : " caught"));
        // Removes what the row before left, so that the names are free again and the checks on
        // missing files speak of this row.
        for (const fs::path& file : {whole, partial, dir / "next.mp3"})
            fs::remove(file);
        // The program is spawned directly, not through cli(), because the test needs its process
        // id to signal it while it runs. These actions give it the same redirections as cli():
        // empty input, and both outputs in files.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // As a shell starts a background job: SIGINT ignored before the program runs.
        std::signal(c.signal, c.ignored ? SIG_IGN : SIG_DFL);
        const std::string output = "-o" + dir.string();
        const std::string longInput = folder.file("long.wav");
        const std::string nextInput = folder.file("next.wav");
        // posix_spawn takes pointers that are not const, hence the casts. The vector holds bare
        // pointers, so the strings behind them must live until the call, and a null pointer has to
        // end the list.
        std::vector<char*> arguments = {
            const_cast<char*>(SORVANTA_CLI), const_cast<char*>("convert"), const_cast<char*>("-j1"),
            // On one encoder the long file takes long enough to
            // be stopped.
            const_cast<char*>("--no-split"), const_cast<char*>(output.c_str())};
        if (c.json)
            arguments.push_back(const_cast<char*>("--json"));
        arguments.push_back(const_cast<char*>(longInput.c_str()));
        arguments.push_back(const_cast<char*>(nextInput.c_str()));
        arguments.push_back(nullptr);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, SORVANTA_CLI, &files, nullptr, arguments.data(), environ);
        // An ignored signal stays ignored in a spawned program, which is how the setting above
        // reaches the child. The test process takes the default back as soon as the child exists.
        std::signal(c.signal, SIG_DFL);
        posix_spawn_file_actions_destroy(&files);
        ASSERT_EQ(spawned, 0);
        // The output is written under a hidden working name and takes its own at the end.
        const auto writing = [&] {
            for (const auto& entry : fs::directory_iterator(dir))
                if (std::error_code gone; entry.path().filename().string().front() == '.') {
                    // The working file can be renamed between the listing and this call. The form
                    // with an error code then reports it instead of throwing. The size limit makes
                    // sure that a good part of the sound is written before the signal is sent.
                    const auto size = entry.file_size(gone);
                    if (!gone && size > 100000)
                        return true;
                }
            return false;
        };
        const bool grew = fixture::waitUntil(writing, std::chrono::seconds(60));
        // The signal and the wait come before the check of grew: a failed ASSERT leaves the test
        // at once and would leave the child unreaped.
        kill(child, c.signal);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(grew) << readAll(out) << readAll(err);
        ASSERT_TRUE(WIFEXITED(status));
        // With SIGINT ignored the run goes on as if nothing had happened: both files are finished,
        // and no partial name appears.
        if (c.ignored) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(err);
            EXPECT_EQ(readAll(out), "Completed: " + whole.string() +
                                        "\nCompleted: " + (dir / "next.mp3").string() + "\n");
            EXPECT_NEAR(decoded("long.mp3").seconds(), 300, 0.001);
            EXPECT_FALSE(fs::exists(partial));
            continue;
        }
        // Ended by the signal, as a shell reports it (130 for Ctrl-C), after the lines.
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        if (c.json) {
            const std::vector<std::string> json = lines(readAll(out));
            ASSERT_EQ(json.size(), 2u);
            EXPECT_NE(
                json[0].find("\"output\":\"" + partial.string() + "\",\"status\":\"stopped\""),
                std::string::npos)
                << json[0];
        } else {
            // With one job next.wav had not begun when the signal came, so it is listed as a
            // failure and has no output.
            EXPECT_EQ(readAll(out), "Stopped: " + partial.string() +
                                        "\nFailure: " + folder.file("next.wav") + "\n");
        }
        const fixture::Decoded d = decoded("long.partial.mp3");
        // More than 5 s shows that real sound was kept, less than 299 s that the run was in fact
        // cut short.
        EXPECT_GT(d.seconds(), 5);
        EXPECT_LT(d.seconds(), 299);
        EXPECT_FALSE(fs::exists(whole));
        EXPECT_FALSE(fs::exists(dir / "next.mp3"));
    }

    // The last row left long.partial.mp3 behind. It must not count as the existing output of
    // long.wav, or the file would be skipped and never finished. The partial file itself stays and
    // can still be decoded.
    const CliRun again = cli("convert --skip-existing long.wav next.wav");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "Completed: ./long.mp3\nCompleted: ./next.mp3\n");
    EXPECT_NEAR(decoded("long.mp3").seconds(), 300, 0.001);
    EXPECT_TRUE(decoded("long.partial.mp3").ok);
}

// The line is rewritten in place: nothing of it scrolls, each showing fits the terminal's
// width, and it is shown at most ten times a second.
TEST_F(CliTest, ATerminalShowsTheWholeRunsProgressOnOneLine) {
    makeAudio("a.wav", 60);
    makeAudio("b.wav", 40);
    // script gives the program a terminal and writes what it shows to a file.
    const auto started = std::chrono::steady_clock::now();
    // -e makes script return the program's exit code, so shell() sees a failed run. The session
    // log goes to /dev/null, and shown.txt receives what script passes on. The width is set again
    // inside, on the terminal that script creates.
    ASSERT_TRUE(shell("stty cols 70 2>/dev/null; script -q -e -c \"stty cols 70; '" SORVANTA_CLI
                      "' convert -j 2 a.wav b.wav\" /dev/null > shown.txt < /dev/null"));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string shown = readAll(dir / "shown.txt");
    const std::size_t results = shown.find("Completed: ");
    ASSERT_NE(results, std::string::npos) << shown;
    EXPECT_NE(shown.find("Completed: ./b.mp3"), std::string::npos) << shown;
    // Everything before the task lines is the progress line, shown again and again.
    const std::string progress = shown.substr(0, results);
    EXPECT_EQ(progress.find('\n'), std::string::npos) << progress;
    int showings = 0;
    bool sawRunning = false;
    std::size_t at = 0;
    // A showing starts with a carriage return and ends with the erase sequence. In
    // "\rtext\033[K\r\033[K" the first piece gives "text", and the second begins with the erase
    // and is passed over. After the last piece at is npos, from where find returns npos again and
    // ends the loop.
    while ((at = progress.find('\r', at)) != std::string::npos) {
        const std::size_t next = progress.find('\r', at + 1);
        std::string one = progress.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        at = next;
        const std::size_t erase = one.find("\033[K");
        if (erase == 0 || erase == std::string::npos)
            continue; // the line taken away at the end
        one = one.substr(0, erase);
        ++showings;
        SCOPED_TRACE(one);
        // Staying below 70 characters keeps the cursor off the next row; a wrapped line could not
        // be rewritten with a carriage return.
        EXPECT_LT(one.size(), 70u);
        EXPECT_NE(one.find("% has completed  ("), std::string::npos);
        EXPECT_NE(one.find(" of 2 tasks done, "), std::string::npos);
        EXPECT_NE(one.find(" elapsed"), std::string::npos);
        sawRunning = sawRunning || one.find(", 2 running") != std::string::npos;
    }
    EXPECT_GT(showings, 0);
    // Ten a second plus the one at the very start: a run of 2 s may show 21 at most. The measured
    // time includes the start of script, which just loosens the limit.
    EXPECT_LE(showings, wall * 10 + 1);
    // At least one showing must have caught both jobs at work, which -j 2 with a 60 s and a 40 s
    // input makes room for.
    EXPECT_TRUE(sawRunning) << progress;
}

} // namespace
