// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a decoded picture into the caller's layout: blue, green, red bytes, bottom row first,
// stretched to the asked size. Used by the user-interface thread only.

#include "FFmpegPtr.h"

#include <cstdint>
#include <vector>

class PictureScaler {
  public:
    // False when the picture cannot be converted; the buffer is then left as it was.
    bool scale(const AVFrame* picture, uint8_t* buffer, int width, int height);

  private:
    ffmpeg::ScalerPtr scaler;
    std::vector<uint8_t> rows;
};
