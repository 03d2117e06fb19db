// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stage of the sample path between the resampler and the encoder's FIFO: the
// normalisation gain, the peak limiter where the gain needs one, and the meter of the sound
// that goes on to the encoder. Lives in one task's pipeline, on its worker thread.

#include "MeterThread.h"
#include "PeakLimiter.h"

#include <cstdint>
#include <optional>
#include <vector>

class LoudnessStage {
  public:
    // Sound of this layout, rate and format passes; `gain` is linear (1: unchanged) and a
    // ceiling (linear) puts the limiter in; `metering` says what the meter measures of the
    // sound that leaves. False when the meter cannot be made; the sound then passes
    // unmeasured but still scaled.
    bool start(const AVChannelLayout& layout, int sampleRate, AVSampleFormat format, double gain,
               std::optional<double> ceiling, Metering metering = Metering::TruePeak);

    // Passes `count` samples of `planes` on: `out` points at what the encoder gets (the
    // planes themselves when nothing changes the sound). Returns the number of samples at
    // `out`, fewer than `count` while the limiter fills its delay.
    int process(std::uint8_t** planes, int count, std::uint8_t**& out);
    // What the limiter still delays, as process(); 0 without a limiter.
    int flush(std::uint8_t**& out);

    // What was metered; ends the metering.
    Loudness measured() {
        meter.finish();
        return meter.result();
    }
    // The meter itself, for measuring several tasks' sound together; ends the metering.
    LoudnessMeter takeMeter() {
        meter.finish();
        return meter.takeMeter();
    }
    bool changesSound() const { return gain != 1.0 || limiter.has_value(); }
    // The sound is only metered: process() and flush() give no samples for an encoder.
    void meterOnly() { encoderWanted = false; }

  private:
    int emit(std::uint8_t**& out);

    MeterThread meter;
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    int channels = 0;
    double gain = 1.0;
    bool encoderWanted = true;
    std::optional<PeakLimiter> limiter;
    std::vector<std::vector<float>> work;             // planar float of the samples being changed
    std::vector<std::vector<float>> ready;            // what leaves the limiter
    std::vector<std::vector<std::uint8_t>> converted; // ready, in the encoder's format
    std::vector<std::uint8_t*> convertedPlanes;
    std::vector<const std::uint8_t*> readyPlanes;
    std::uint32_t noise = 1; // the dither of 16-bit output, the same in every run
};
