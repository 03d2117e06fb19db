// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Player-specific media made at test time with the ffmpeg command, the audio driver switch,
// and a test base that leaves the process's one player closed and unbound after every test.
// Temporary folders, running ffmpeg and polling come from the shared test helpers.

#include "MediaFixture.h"
#include "PlayerModuleApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

// A mono 440 Hz sine at half of full scale, 16-bit, 44,100 Hz.
std::string sine(const TempFolder& folder, const std::string& name, double seconds);

// 64 x 48, 25 pictures a second, no sound: for the first second the top left quarter is
// red, the top right green and the bottom half blue; then yellow all over until 2 s. With
// soundSeconds, a sine sound track of that length goes with it.
std::string colourVideo(const TempFolder& folder, double soundSeconds = 0);

// A 1 s MP3 carrying a 40 x 30 cover picture, solid red.
std::string mp3WithCover(const TempFolder& folder);

// A grey 32 x 24 video, 25 pictures a second, whose brightness tells the time of each
// picture (see pictureSeconds), in Matroska: from black at 0 to white at its end. `sound` holds the
// ffmpeg input and codec arguments of its sound track (empty: none), `video` the picture
// codec's arguments.
std::string clockVideo(const TempFolder& folder, const std::string& name, double seconds,
                       const std::string& sound, const std::string& video = "-c:v ffv1");
// The time of a picture of a clock video `seconds` long from the blue, green or red value of
// a pixel; to within about 1.5 / (200 / seconds) s.
double pictureSeconds(double value, double seconds);

std::u16string utf16(const std::string& utf8);

// Puts SDL on another audio driver for one test. SDL's audio stays up once the player has
// started it, so the switch works only in a process that has not played yet (CTest runs each
// test in a process of its own); active() tells whether it took.
class AudioDriver {
  public:
    explicit AudioDriver(const char* driver, const std::string& diskFile = {});
    ~AudioDriver();
    bool active() const { return took; }

  private:
    bool took = false;
};

// A finished callback that counts its calls.
extern std::atomic<int> finishedCalls;
void countFinished();

// What SDL's disk driver has written so far: 16-bit samples.
std::vector<int16_t> recordedSamples(const std::string& path);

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
