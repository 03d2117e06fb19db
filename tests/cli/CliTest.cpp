// Runs the built sorvanta-cli on media generated for the test.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorvanta-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a shell command line in the test folder; true when it exited with 0.
    bool shell(const std::string& command) {
        return std::system(("cd '" + dir.string() + "' && " + command).c_str()) == 0;
    }

    // Audio made with ffmpeg's sine source: `seconds` long, at `rate` Hz and `channels`.
    std::string makeAudio(const std::string& name, double seconds, int rate = 44100,
                          int channels = 2, const std::string& codec = "") {
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:"
            "sample_rate=" +
            std::to_string(rate) + ":duration=" + std::to_string(seconds) + " -ac " +
            std::to_string(channels) + " " + codec + " '" + name + "'";
        EXPECT_TRUE(shell(command)) << command;
        return (dir / name).string();
    }

    CliRun cli(const std::string& arguments) {
        CliRun run;
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        const std::string command = "cd '" + dir.string() + "' && '" SORVANTA_CLI "' " + arguments +
                                    " > '" + out.string() + "' 2> '" + err.string() +
                                    "' < /dev/null";
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readAll(out);
        run.err = readAll(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // "key=value" lines of ffprobe for the audio stream and the container.
    std::string probeAudio(const std::string& path) {
        const fs::path out = dir / "ffprobe.txt";
        shell("ffprobe -v error -select_streams a:0 -show_entries "
              "stream=codec_name,sample_rate,channels:format=duration -of default=nw=1 '" +
              path + "' > '" + out.string() + "'");
        const std::string text = readAll(out);
        fs::remove(out);
        return text;
    }

    double durationOf(const std::string& path) {
        const std::string text = probeAudio(path);
        const std::size_t at = text.find("duration=");
        return at == std::string::npos ? -1 : std::atof(text.c_str() + at + 9);
    }

    fs::path dir;
};

TEST_F(CliTest, ConvertWritesOneOutputPerInputWithTheChosenSettings) {
    const std::string input = makeAudio("song.wav", 2);
    const struct {
        const char* options;
        const char* extension;
        const char* expected; // ffprobe's codec, rate and channels
    } cases[] = {
        {"", ".mp3", "codec_name=mp3\nsample_rate=44100\nchannels=2\n"},
        {"-b 64 -r 22050 -c 1", ".mp3", "codec_name=mp3\nsample_rate=22050\nchannels=1\n"},
        {"-p wma", ".wma", "codec_name=wmav2\nsample_rate=44100\nchannels=2\n"},
        {"--profile wma --encoder WMA7 --bitrate 96 --sample-rate 32000 --channels 1", ".wma",
         "codec_name=wmav1\nsample_rate=32000\nchannels=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        fs::create_directory(dir / "out");
        const CliRun run = cli(std::string("convert -o out ") + c.options + " song.wav");
        const std::string output = "out/song" + std::string(c.extension);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "Completed: " + output + "\n");
        EXPECT_EQ(run.err, ""); // no progress line when stderr is not a terminal
        const std::string probed = probeAudio((dir / output).string());
        EXPECT_EQ(probed.substr(0, probed.find("duration=")), c.expected);
        EXPECT_NEAR(durationOf((dir / output).string()), 2.0, 0.1);
        fs::remove_all(dir / "out");
    }
}

TEST_F(CliTest, ConvertSkipsInvalidInputsAndNamesOutputsLikeTheMainWindow) {
    makeAudio("a.wav", 1);
    makeAudio("README", 1, 44100, 2, "-f wav"); // no extension: README.mp3
    std::ofstream(dir / "notes.txt") << "not media\n";
    std::ofstream(dir / "a.mp3") << "already here\n";
    const CliRun run = cli("convert a.wav notes.txt README missing.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Completed: ./a(0).mp3\nCompleted: ./README.mp3\n");
    EXPECT_EQ(run.err, "File:notes.txt is invalid!\nFile:missing.wav is invalid!\n");
    EXPECT_EQ(readAll(dir / "a.mp3"), "already here\n"); // never overwritten
    EXPECT_NEAR(durationOf((dir / "a(0).mp3").string()), 1.0, 0.1);
}

TEST_F(CliTest, ConvertReportsATaskTheEngineFails) {
    // A video without sound probes well but has nothing to convert.
    ASSERT_TRUE(shell("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10 "
                      "-t 1 -c:v mpeg4 silent.mp4"));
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
    const CliRun run = cli("convert -s 00:00:01 -t 00:00:03 long.wav short.wav other.wav");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // short.wav ends where the clip starts: nothing to convert, no empty file.
    EXPECT_EQ(run.out, "Completed: ./long.mp3\nFailure: short.wav\nCompleted: ./other.mp3\n");
    EXPECT_FALSE(fs::exists(dir / "short.mp3"));
    EXPECT_NEAR(durationOf((dir / "long.mp3").string()), 2.0, 0.06);
    EXPECT_NEAR(durationOf((dir / "other.mp3").string()), 2.0, 0.06);

    // Only a start: from there to the true end of each input.
    ASSERT_EQ(cli("convert -o . -s 00:00:02 long.wav").exitCode, 0);
    EXPECT_NEAR(durationOf((dir / "long(0).mp3").string()), 2.0, 0.06);
}

TEST_F(CliTest, ConvertRefusesAMissingFolderAndMergeCreatesIt) {
    makeAudio("a.wav", 3);
    makeAudio("b.wav", 2, 22050, 1);
    const CliRun refused = cli("convert -o new/folder a.wav");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    EXPECT_FALSE(fs::exists(dir / "new"));

    const CliRun merged = cli("merge -o new a.wav b.wav");
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, "Completed: new/a.mp3\nCompleted: new/a.mp3\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "new"), fs::directory_iterator()), 1);
    EXPECT_NEAR(durationOf((dir / "new/a.mp3").string()), 5.0, 0.1);
    EXPECT_EQ(probeAudio((dir / "new/a.mp3").string()).substr(0, 43),
              "codec_name=mp3\nsample_rate=44100\nchannels=2");
}

TEST_F(CliTest, MergeSkipsAnInvalidInputAndNamesTheFileAfterTheFirstMerged) {
    std::ofstream(dir / "junk.mp3") << "junk";
    makeAudio("x.wav", 1);
    makeAudio("y.wav", 1);
    std::ofstream(dir / "x.wma") << "taken";
    const CliRun run = cli("merge -p wma junk.mp3 x.wav y.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File:junk.mp3 is invalid!\n");
    EXPECT_EQ(run.out, "Completed: ./x(0).wma\nCompleted: ./x(0).wma\n");
    EXPECT_NEAR(durationOf((dir / "x(0).wma").string()), 2.0, 0.15);
}

TEST_F(CliTest, InfoShowsTheFileInformationTexts) {
    makeAudio("tone.mp3", 2, 44100, 2, "-c:a libmp3lame -b:a 128k");
    makeAudio("mono.wav", 1, 22050, 1);
    ASSERT_TRUE(
        shell("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=30000/1001 "
              "-f lavfi -i sine=sample_rate=48000 -t 1 -c:v mpeg4 -c:a aac -ac 6 clip.mp4"));
    const CliRun run = cli("info tone.mp3 mono.wav clip.mp4");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> shown = lines(run.out);
    ASSERT_EQ(shown.size(), 32u) << run.out;
    const std::vector<std::string> tone(shown.begin(), shown.begin() + 10);
    EXPECT_EQ(tone,
              (std::vector<std::string>{"File Name: tone.mp3", "Media Length: 00:00:02", "Video",
                                        "  Resolution: ", "  Frame Rate: ", "  Bit Rate: ", "Audio",
                                        "  Bit Rate: 128 Kbps", "  Samples: 44100 Hz",
                                        "  Channel: 2 Channel stereo"}));
    EXPECT_EQ(shown[10], "");
    EXPECT_EQ(shown[11], "File Name: mono.wav");
    EXPECT_EQ(shown[18], "  Bit Rate: 352 Kbps");
    EXPECT_EQ(shown[20], "  Channel: 1 Channel Mono");
    EXPECT_EQ(shown[22], "File Name: clip.mp4");
    EXPECT_EQ(shown[23], "Media Length: 00:00:01");
    EXPECT_EQ(shown[25], "  Resolution: 640*480");
    EXPECT_EQ(shown[26], "  Frame Rate: 29.97 fps");
    EXPECT_EQ(shown[27].rfind("  Bit Rate: ", 0), 0u);
    EXPECT_NE(shown[27].find(" Kbps"), std::string::npos);
    EXPECT_EQ(shown[30], "  Samples: 48000 Hz");
    EXPECT_EQ(shown[31], "  Channel: 6 Channel stereo");

    std::ofstream(dir / "broken.mp3") << "x";
    const CliRun invalid = cli("info broken.mp3 mono.wav");
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err, "File:broken.mp3 is invalid!\n");
    EXPECT_EQ(lines(invalid.out).front(), "File Name: mono.wav");
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndOneLine) {
    makeAudio("a.wav", 1);
    makeAudio("b.wav", 1);
    for (const char* arguments :
         {"", "play a.wav", "convert", "convert -x a.wav", "convert --loud a.wav",
          "convert -b 100 a.wav", "convert -r 44000 a.wav", "convert -c 6 a.wav",
          "convert -p ogg a.wav", "convert -e WMA8 a.wav", "convert -p wma -e MP3 a.wav",
          "convert -s 1:2 a.wav", "convert -s 00:00:05 -t 00:00:02 a.wav",
          "convert -t 00:00:00 a.wav", "convert a.wav -o", "merge a.wav",
          "merge -s 00:00:01 a.wav b.wav", "info", "info -p wma a.wav"}) {
        SCOPED_TRACE(arguments);
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("sorvanta-cli: ", 0), 0u) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "a.mp3"));
    EXPECT_FALSE(fs::exists(dir / "a.wma"));

    const CliRun help = cli("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("sorvanta-cli merge   [options] FILE..."), std::string::npos);
}

} // namespace
