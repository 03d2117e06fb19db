// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A look-ahead peak limiter on planar float sound: the gain falls smoothly before a peak
// that would pass the ceiling arrives and rises again slowly after it. Peaks between the
// samples count too (from a four-times interpolation), so the sound that leaves stays under
// the ceiling as a true-peak meter sees it. The sound comes out delayed; flush() gives up
// the delayed samples at the end.

#include <cstdint>
#include <vector>

class PeakLimiter {
  public:
    // `ceiling` is linear (1 = full scale).
    PeakLimiter(int channels, int sampleRate, double ceiling);

    // Limits `count` samples of every channel; appends what leaves the delay to `out`
    // (one vector per channel).
    void process(const float* const* in, int count, std::vector<std::vector<float>>& out);
    // Appends the delayed samples.
    void flush(std::vector<std::vector<float>>& out);

  private:
    // Takes one sample of every channel; true when one left the delay, at `out[c][at]`.
    bool step(const float* samples, float* const* out, std::size_t at);
    double peakAround(std::size_t window) const;
    // Makes room for `count` more samples in `out`; `made` of them are kept by finish.
    void reserve(std::vector<std::vector<float>>& out, int count);
    void keep(std::vector<std::vector<float>>& out, std::size_t made);

    int channels;
    double ceiling;
    float reachable; // a window whose samples all stay at or under this cannot reach it
    int lookAhead;
    int delay; // lookAhead plus the interpolation's reach
    double perLookAhead;
    double release; // fraction of the way back to unity gain per sample
    std::int64_t position = 0;
    int smoothedSlot = 0;                      // position % lookAhead
    int delayedSlot = 0;                       // position % delay
    std::vector<std::vector<float>> history;   // per channel, a doubled ring of the latest inputs
    std::vector<std::int64_t> lastLoud;        // per channel, the last sample over `reachable`
    std::vector<std::vector<float>> delayLine; // per channel, a ring of `delay` samples
    // Rising gains over the window, a ring of `minimumMask + 1` (the window never holds more).
    std::vector<std::pair<std::int64_t, double>> minimum;
    std::size_t minimumMask = 0, minimumFront = 0, minimumEnd = 0;
    std::vector<double> smoothed; // ring of the last lookAhead gains
    double smoothedSum = 0;
    double held = 1; // the released gain of the last sample
    std::vector<float> frame;
    std::vector<float> silence;
    std::vector<float*> outPlanes;
    std::size_t outBase = 0;
};
