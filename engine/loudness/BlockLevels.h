// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoded sound turned into the levels of its short blocks (RMS over all channels, in dBFS):
// what the silence finder reads. Fed frame by frame by any whole-file or range pass.

#include "SilenceFinder.h"

#include <cstdint>

struct AVFrame;

class BlockLevels {
  public:
    // Blocks of `blockSeconds` of `sampleRate`, the first at `start` seconds.
    void begin(double start, int sampleRate, double blockSeconds = 0.01);
    // Adds `count` samples of `frame` from sample `from` on (count < 0: the rest).
    void add(const AVFrame* frame, int from = 0, int count = -1);
    // Closes the last block, also when it is short.
    void finish();
    bool started() const { return blockSamples > 0; }
    std::int64_t samples() const { return taken; }

    SoundLevels levels;

  private:
    template <typename T> void addSamples(const AVFrame* frame, bool planar, int from, int to);
    void closeBlock();

    int blockSamples = 0;
    int inBlock = 0;
    int channels = 1;
    double sum = 0;
    std::int64_t taken = 0;
};
