// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureScaler.h"

#include <cstring>

// Converts a picture to BGR at the asked size and flips it. The context and the rows are kept
// between calls, so calls must not overlap; the buffer is written only once scaling has succeeded.
bool PictureScaler::scale(const AVFrame* picture, uint8_t* buffer, int width, int height) {
    // release() gives up the old context because this call either reuses it or frees it itself.
    SwsContext* context = sws_getCachedContext(
        scaler.release(), picture->width, picture->height, AVPixelFormat(picture->format), width,
        height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    scaler.reset(context);
    if (!context)
        return false;
    // Scaled top row first into aligned rows of our own, then copied bottom row first.
    const size_t rowBytes = size_t(width) * 3;
    // Rounds up to a multiple of 64: width 50 gives 150 bytes and a stride of 192.
    const size_t stride = (rowBytes + 63) & ~size_t(63);
    rows.resize(stride * size_t(height) + 64);
    uint8_t* planes[4] = {rows.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(stride), 0, 0, 0};
    if (sws_scale(context, picture->data, picture->linesize, 0, picture->height, planes, strides) !=
        height)
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(buffer + size_t(height - 1 - y) * rowBytes, rows.data() + size_t(y) * stride,
                    rowBytes);
    return true;
}
