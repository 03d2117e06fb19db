// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The true peak of interleaved float sound: the highest level on the samples and between
// them, from a four-times interpolation (a Kaiser-windowed sinc of 24 taps, as close to the
// ffmpeg command's ebur128 filter as a few hundredths of a dB). Stretches whose samples lie
// so far under the peak found so far that no interpolation between them can reach it are
// passed over, so sound that stays under its loudest moments costs little more than a
// reading of its samples.

#include <vector>

class TruePeak {
  public:
    explicit TruePeak(int channels = 0);

    void addInterleaved(const float* samples, int count);
    // The peak so far, the sound taken to end here (silence after it). Linear.
    double peak() const;

  private:
    void scan(const std::vector<float>& plane, std::size_t intervals, double& found) const;

    int channels;
    std::vector<std::vector<float>> planes; // per channel: context, then the new samples
    double found = 0;
};
