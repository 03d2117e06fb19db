#include "PlayerFixture.h"

#include <cstdlib>
#include <random>
#include <thread>

namespace fixture {

TempFolder::TempFolder() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("sorvanta-player-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void runFfmpeg(const std::string& arguments) {
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string sine(const TempFolder& folder, const std::string& name, double seconds) {
    const std::string path = folder.file(name);
    runFfmpeg("-f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=" + std::to_string(seconds) +
              "' -c:a pcm_s16le '" + path + "'");
    return path;
}

std::string colourVideo(const TempFolder& folder, double soundSeconds) {
    const std::string path = folder.file("colours.mkv");
    const std::string sound =
        soundSeconds > 0
            ? "-f lavfi -i sine=duration=" + std::to_string(soundSeconds) + " -c:a pcm_s16le "
            : "";
    runFfmpeg("-f lavfi -i 'color=c=0x0000FF:s=64x48:r=25:d=1,"
              "drawbox=x=0:y=0:w=32:h=24:color=0xFF0000:t=fill,"
              "drawbox=x=32:y=0:w=32:h=24:color=0x00FF00:t=fill[a];"
              "color=c=0xFFFF00:s=64x48:r=25:d=1[b];[a][b]concat=n=2:v=1:a=0"
              "' " +
              sound + "-pix_fmt yuv444p -c:v ffv1 '" + path + "'");
    return path;
}

std::string mp3WithCover(const TempFolder& folder) {
    const std::string cover = folder.file("cover.png");
    runFfmpeg("-f lavfi -i color=c=0xFF0000:s=40x30 -frames:v 1 '" + cover + "'");
    const std::string path = folder.file("covered.mp3");
    runFfmpeg("-f lavfi -i sine=frequency=440:duration=1 -i '" + cover +
              "' -map 0:a -map 1:v -c:a libmp3lame -c:v copy -disposition:v attached_pic "
              "-id3v2_version 3 '" +
              path + "'");
    return path;
}

std::u16string utf16(const std::string& utf8) {
    std::u16string result;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i];
        char32_t code = lead;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra)
            code = lead & (0x3F >> extra);
        for (++i; extra > 0 && i < utf8.size(); --extra, ++i)
            code = (code << 6) | (utf8[i] & 0x3F);
        if (code >= 0x10000) {
            result += char16_t(0xD800 + ((code - 0x10000) >> 10));
            result += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += char16_t(code);
        }
    }
    return result;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

AudioDriver::AudioDriver(const char* driver, const std::string& diskFile) {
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
