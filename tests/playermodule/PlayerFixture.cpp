// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerFixture.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fixture {

// Makes media by handing filter descriptions to the ffmpeg command, picks SDL's audio driver
// through environment variables, and wraps the player's C calls for the tests. A media maker
// records an ffmpeg failure but still returns the path, so a caller's next step runs regardless.
// clockVideo and pictureSeconds share one brightness scale, so a change to it must suit both
// writing and reading.
std::string sine(const TempFolder& folder, const std::string& name, double seconds) {
    const std::string path = folder.file(name);
    EXPECT_TRUE(runFfmpeg("-f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=" +
                          std::to_string(seconds) + "' -c:a pcm_s16le '" + path + "'"));
    return path;
}

std::string colourVideo(const TempFolder& folder, double soundSeconds) {
    const std::string path = folder.file("colours.mkv");
    const std::string sound =
        soundSeconds > 0
            ? "-f lavfi -i sine=duration=" + std::to_string(soundSeconds) + " -c:a pcm_s16le "
            : "";
    EXPECT_TRUE(runFfmpeg("-f lavfi -i 'color=c=0x0000FF:s=64x48:r=25:d=1,"
                          "drawbox=x=0:y=0:w=32:h=24:color=0xFF0000:t=fill,"
                          "drawbox=x=32:y=0:w=32:h=24:color=0x00FF00:t=fill[a];"
                          "color=c=0xFFFF00:s=64x48:r=25:d=1[b];[a][b]concat=n=2:v=1:a=0"
                          "' " +
                          sound + "-pix_fmt yuv444p -c:v ffv1 '" + path + "'"));
    return path;
}

std::string mp3WithCover(const TempFolder& folder) {
    const std::string cover = folder.file("cover.png");
    EXPECT_TRUE(runFfmpeg("-f lavfi -i color=c=0xFF0000:s=40x30 -frames:v 1 '" + cover + "'"));
    const std::string path = folder.file("covered.mp3");
    EXPECT_TRUE(runFfmpeg("-f lavfi -i sine=frequency=440:duration=1 -i '" + cover +
                          "' -map 0:a -map 1:v -c:a libmp3lame -c:v copy -disposition:v "
                          "attached_pic -id3v2_version 3 '" +
                          path + "'"));
    return path;
}

// Luma from 16 up by 200 over the whole video (video range), so a picture's grey level is
// its time.
double lumaPerSecond(double seconds) {
    return 200 / seconds;
}

std::string clockVideo(const TempFolder& folder, const std::string& name, double seconds,
                       const std::string& sound, const std::string& video) {
    const std::string path = folder.file(name);
    // Input 1 exists only when there is a sound track, so the mapping is left out without one.
    const std::string maps = sound.empty() ? "" : "-map 0:v -map 1:a ";
    EXPECT_TRUE(runFfmpeg("-f lavfi -i 'color=c=black:s=32x24:r=25:d=" + std::to_string(seconds) +
                          ",format=yuv420p,geq=lum=16.5+" + std::to_string(lumaPerSecond(seconds)) +
                          "*T:cb=128:cr=128' " + sound + " " + maps + video + " '" + path + "'"));
    return path;
}

double pictureSeconds(double value, double seconds) {
    // Video range spreads 219 luma steps over pixel values 0 to 255. In a 4 s video the picture at
    // 2 s lies 100 steps above black and shows as about 116, which comes back as 116 * 219 / 255 /
    // 50, about 2 s.
    return value * 219.0 / 255.0 / lumaPerSecond(seconds);
}

std::u16string utf16(const std::string& utf8) {
    std::u16string result;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i];
        char32_t code = lead;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        if (extra)
            code = lead & (0x3F >> extra);
        // Steps past the lead byte even for ASCII, and ends with the string if a sequence is cut
        // short.
        for (++i; extra > 0 && i < utf8.size(); --extra, ++i)
            code = (code << 6) | (utf8[i] & 0x3F);
        if (code >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
            result += char16_t(0xD800 + ((code - 0x10000) >> 10));
            result += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += char16_t(code);
        }
    }
    return result;
}

std::atomic<int> finishedCalls{0};
void countFinished() {
    ++finishedCalls;
}

std::vector<int16_t> recordedSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    // An odd last byte, from a sample still being written, is dropped.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

AudioDriver::AudioDriver(const char* driver, const std::string& diskFile) {
    const char* current = SDL_WasInit(SDL_INIT_AUDIO) ? SDL_GetCurrentAudioDriver() : nullptr;
    // SDL reads the variable when its audio starts, so the switch takes only before that, or
    // changes nothing if the same driver already runs.
    took = !SDL_WasInit(SDL_INIT_AUDIO) || (current && std::strcmp(current, driver) == 0);
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!diskFile.empty())
        setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
}

AudioDriver::~AudioDriver() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
}

} // namespace fixture

void PlayerTest::TearDown() {
    // Closes first, so nothing is playing while the callback is unbound.
    PlayerModule_Close();
    PlayerModule_Initialize(nullptr, nullptr, nullptr);
    PlayerModule_SetVolume(65535);
}

int PlayerTest::open(const std::string& path) {
    PlayerModule_SetFileName(fixture::utf16(path).c_str());
    return PlayerModule_Open();
}

float PlayerTest::position() {
    float value = -1;
    PlayerModule_GetPos(&value);
    return value;
}

double PlayerTest::duration() {
    double value = -1;
    PlayerModule_GetDuration(&value);
    return value;
}
