// SPDX-License-Identifier: GPL-3.0-or-later
// Open refusing what is not playable media, the 260-unit name limit, and Close and the
// queries with nothing open.

#include "PlayerFixture.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

class OpenCloseTest : public PlayerTest {
  protected:
    std::string textFile(const std::string& name) {
        const std::string path = folder.file(name);
        std::ofstream(path) << "hello world\nthis is a text file, not media\n";
        return path;
    }

    // A folder path padded so that the whole name of `file` inside it has `units` characters.
    std::string pathOfLength(const std::string& file, size_t units) {
        const std::string base = folder.path().string() + "/";
        const size_t padding =
            units - fixture::utf16(base).size() - 2 - fixture::utf16(file).size();
        const std::string inner =
            base + std::string(padding / 2, 'a') + "/" + std::string(padding - padding / 2, 'b');
        std::filesystem::create_directories(inner);
        return inner + "/" + file;
    }
};

TEST_F(OpenCloseTest, RefusesWhatIsNotPlayableMedia) {
    // Nothing writes to the pipe: reading it would hold Open for good.
    const std::string pipe = folder.file("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string notMedia[] = {
        folder.file("missing.wav"), textFile("notes.txt"),
        textFile("notes.mp3"),
        textFile("notes.nfo"), // FFmpeg reads this kind as text-art "video"
        folder.path().string(),     pipe,
    };
    for (const std::string& path : notMedia) {
        EXPECT_EQ(open(path), -1) << path;
        float at = -1;
        double length = -1;
        int hasPicture = -1, hasSound = -1;
        PlayerModule_GetPos(&at);
        PlayerModule_GetDuration(&length);
        PlayerModule_GetMideaType(&hasPicture, &hasSound);
        EXPECT_EQ(at, 0.0f);
        EXPECT_EQ(length, 0.0);
        EXPECT_EQ(hasPicture, 0);
        EXPECT_EQ(hasSound, 0);
    }

    const std::string subtitles = folder.file("words.srt");
    std::ofstream(subtitles) << "1\n00:00:00,000 --> 00:00:01,000\nHello\n";
    EXPECT_EQ(open(subtitles), -1) << "media without sound or pictures";

    PlayerModule_SetFileName(nullptr);
    EXPECT_EQ(PlayerModule_Open(), -1);
    PlayerModule_SetFileName(u"");
    EXPECT_EQ(PlayerModule_Open(), -1);
}

TEST_F(OpenCloseTest, NamesUpTo260UnitsWithTheTerminatorOpen) {
    const std::string tone = fixture::sine(folder, "tone.wav", 0.2);
    const std::string fits = pathOfLength("tone é 日本.wav", 259);
    std::filesystem::copy_file(tone, fits);
    const std::u16string name = fixture::utf16(fits);
    ASSERT_EQ(name.size(), 259u);
    PlayerModule_SetFileName(name.c_str());
    EXPECT_EQ(PlayerModule_Open(), 0);

    const std::string tooLong = pathOfLength("tone.wav", 260);
    std::filesystem::copy_file(tone, tooLong);
    // The caller's buffer holds exactly 260 units and no terminator: nothing past it is read.
    const std::u16string longName = fixture::utf16(tooLong);
    ASSERT_EQ(longName.size(), 260u);
    std::vector<char16_t> exact(longName.begin(), longName.end());
    PlayerModule_SetFileName(exact.data());
    EXPECT_EQ(PlayerModule_Open(), -1);
    double length = -1;
    PlayerModule_GetDuration(&length);
    EXPECT_EQ(length, 0.0) << "a failed Open leaves no file open";
}

TEST_F(OpenCloseTest, CloseWithNothingOpenAndTwiceIsHarmless) {
    PlayerModule_Close();
    PlayerModule_Close();
    PlayerModule_Start();
    PlayerModule_Pause();
    PlayerModule_Stop();
    PlayerModule_SetPos(0.5f);
    std::vector<uint8_t> picture(8 * 6 * 3, 0x55);
    PlayerModule_GetFrame(picture.data(), 8, 6);
    EXPECT_EQ(picture, std::vector<uint8_t>(picture.size(), 0)) << "nothing to show is black";
    int width = -1, height = -1;
    PlayerModule_GetFrameSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    ASSERT_EQ(open(fixture::sine(folder, "tone.wav", 1)), 0);
    PlayerModule_Start();
    PlayerModule_Close();
    PlayerModule_Close();
    float at = -1;
    PlayerModule_GetPos(&at);
    EXPECT_EQ(at, 0.0f);
    EXPECT_EQ(open(folder.file("tone.wav")), 0) << "the file was released and opens again";
}

// Each closed file's thread closes its sound device a moment later, and SDL has room for only
// 16 devices: opening and closing quickly must still leave a device for the next file.
TEST_F(OpenCloseTest, QuickOpensAndClosesLeaveADeviceForTheNextFile) {
    const std::string tone = fixture::sine(folder, "tone.wav", 1);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(open(tone), 0);
        PlayerModule_Close();
    }
    ASSERT_EQ(open(tone), 0);
    PlayerModule_Start();
    EXPECT_TRUE(fixture::waitUntil([] {
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
                return true;
        return false;
    })) << "the last file plays without a device";
}

} // namespace
