// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An EBU R128 meter (libebur128) fed with FFmpeg's samples of any format: integrated
// loudness, loudness range, sample and true peak. One meter belongs to one thread.

#include "Loudness.h"
#include "TruePeak.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <ebur128.h>

#include <cstdint>
#include <memory>
#include <vector>

// How much a meter measures. The true peak's interpolation costs about as much as the
// K-weighting on loud sound, whose samples stay near their peak; ReplayGain's peak tags
// need only the samples themselves.
enum class Metering {
    None,       // nothing: the stage only changes the sound
    SamplePeak, // loudness and sample peak; the true peak reads as the sample peak
    TruePeak,   // loudness, sample and true peak
};

class LoudnessMeter {
  public:
    // Starts measuring sound of this layout and rate; false when the meter cannot be
    // made (the meter then measures nothing).
    bool start(const AVChannelLayout& layout, int sampleRate,
               Metering metering = Metering::TruePeak);
    bool started() const { return state != nullptr; }

    // Adds `count` samples per channel, starting `offset` samples into the planes (one
    // plane for packed formats).
    void add(const std::uint8_t* const* planes, AVSampleFormat format, int count, int offset = 0);
    // Adds interleaved float samples.
    void addInterleaved(const float* samples, int count);

    // `count` samples per channel of any sample format as interleaved float (full scale 1);
    // false, with `out` empty, for a format without samples.
    static bool toInterleaved(const std::uint8_t* const* planes, AVSampleFormat format,
                              int channels, int count, int offset, std::vector<float>& out);

    // What was measured so far; not measured when nothing was added.
    Loudness result() const;

    // The integrated loudness of several meters' sound taken as one (an album); -infinity
    // when none holds sound.
    static double integratedTogether(const std::vector<const LoudnessMeter*>& meters);

  private:
    struct StateDeleter {
        void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
    };
    std::unique_ptr<ebur128_state, StateDeleter> state;
    int channels = 0;
    std::int64_t samplesAdded = 0;
    int hopSamples = 1;                // samples of a tenth of a second
    std::vector<double> blockEnergies; // of the last 30 tenths, a ring
    std::size_t blocks = 0;
    std::vector<double> shortTerm; // short-term loudness every tenth of a second
    TruePeak truePeak;
    std::vector<float> interleaved; // reused between calls
};
