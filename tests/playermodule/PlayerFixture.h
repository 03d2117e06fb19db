#pragma once
// Media made at test time with the ffmpeg command, and a test base that leaves the process's
// one player closed and unbound after every test.

#include "PlayerModuleApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace fixture {

// A fresh folder under the system temp folder, removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return folder; }
    std::string file(const std::string& name) const { return (folder / name).string(); }

  private:
    std::filesystem::path folder;
};

// Runs ffmpeg with `arguments`; the test fails when it does.
void runFfmpeg(const std::string& arguments);

// A mono 440 Hz sine at half of full scale, 16-bit, 44,100 Hz.
std::string sine(const TempFolder& folder, const std::string& name, double seconds);

// 64 x 48, 25 pictures a second, no sound: for the first second the top left quarter is
// red, the top right green and the bottom half blue; then yellow all over until 2 s. With
// soundSeconds, a sine sound track of that length goes with it.
std::string colourVideo(const TempFolder& folder, double soundSeconds = 0);

// A 1 s MP3 carrying a 40 x 30 cover picture, solid red.
std::string mp3WithCover(const TempFolder& folder);

std::u16string utf16(const std::string& utf8);

// Polls until `done` holds or `limit` passes; the answer of the last poll.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Puts SDL on another audio driver for one test; the next Open initialises with it.
class AudioDriver {
  public:
    explicit AudioDriver(const char* driver, const std::string& diskFile = {});
    ~AudioDriver();
};

} // namespace fixture

class PlayerTest : public ::testing::Test {
  protected:
    void TearDown() override;
    // Names the file to the player and opens it.
    static int open(const std::string& path);
    static float position();
    static double duration();

    fixture::TempFolder folder;
};
