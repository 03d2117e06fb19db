// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers every test program shares: temporary folders, media made at test time with the
// ffmpeg command, and outputs read back by decoding.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Runs ffmpeg with `arguments` (inputs, filters, output); true on success.
bool runFfmpeg(const std::string& arguments);

// A sine tone file; `extra` goes before the output name (codec, tags, ...).
std::string tone(const TempFolder& folder, const std::string& name, double seconds,
                 int rate = 44100, int channels = 2, const std::string& extra = "");

// A tone in a FLAC, MP3 or M4A file (`name`'s extension) carrying a 300 x 300 cover picture.
std::string toneWithCover(const TempFolder& folder, const std::string& name, double seconds);

// A recording with pauses: a 440 Hz tone at half of full scale during each of `sounds`
// (from, to seconds) and a little noise (about -65 dBFS RMS) everywhere else, `seconds`
// long; `name`'s extension chooses the format.
std::string soundWithPauses(const TempFolder& folder, const std::string& name,
                            const std::vector<std::pair<double, double>>& sounds, double seconds,
                            int rate = 44100, int channels = 2);

struct Decoded {
    bool ok = false;
    std::string codec;     // decoder name of the audio stream
    std::string container; // demuxer name
    int sampleRate = 0;
    int channels = 0;
    std::int64_t bitRate = 0; // of the audio stream as its header says, or of the file
    int bits = 0;             // bits of a sample as the stream stores them; 0 for lossy
    std::int64_t samples = 0; // per channel, counted by decoding
    std::vector<float> mono;  // the decoded audio mixed to one channel
    std::map<std::string, std::string> tags; // container and audio-stream tags, lower-case keys
    std::vector<std::uint8_t> picture;       // the bytes of the first attached picture
    std::vector<std::vector<std::uint8_t>> pictures; // of every attached picture, in order
    // The length the container states for the stream, at the decoded rate; -1 unknown.
    std::int64_t statedSamples = -1;
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0; }
    // What a gapless player plays: the decoded samples within the stated length (an MP4
    // edit list ends the last frame's padding; FFmpeg's decoder does not).
    std::int64_t playedSamples() const {
        return statedSamples >= 0 && statedSamples < samples ? statedSamples : samples;
    }
    // Peak level of mono samples in [from, to) seconds.
    float peak(double from, double to) const;
};

Decoded decode(const std::string& path);

// The amplitude, in dBFS, of the tone of `frequency` Hz in `samples` taken at `rate`: what
// of the sound is that tone, whatever noise lies beside it.
double toneLevel(const std::vector<float>& samples, int rate, double frequency);

// Polls until `done` holds or `limit` passes; the answer of the last poll. Tests wait this
// way instead of sleeping a fixed time, so a loaded machine only makes them slower.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace fixture
