// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures decoded ahead of the clock and the one shown now. Not locked itself: the
// session calls it under its own lock, from the decode thread and the caller's.

#include "FFmpegPtr.h"

#include <cstddef>
#include <deque>

class PictureQueue {
  public:
    // Drops the queued pictures (a seek); the one shown stays until the next comes.
    void clear();
    // The next picture pushed shows at once, also while paused (after opening or seeking).
    void showNextAtOnce() { awaitingFirst = true; }
    void push(ffmpeg::FramePtr frame, double pts);
    // Shows `frame` now (a cover picture).
    void show(ffmpeg::FramePtr frame);
    // Moves on to the last picture due at `now`.
    void follow(double now);
    // A new reference to the picture shown, or null before the first one.
    ffmpeg::FramePtr current() const;
    // How many may queue: a handful, or while `soundIsShort` (playing and short of sound: the
    // file may store its sound after its pictures) as many as fit a budget of bytes.
    static size_t limit(size_t bytesEach, bool soundIsShort);
    size_t size() const { return pictures.size(); }
    // Frees every picture, the one shown included.
    void release();

  private:
    struct Picture {
        ffmpeg::FramePtr frame;
        double pts;
    };
    std::deque<Picture> pictures;
    ffmpeg::FramePtr shown;
    bool awaitingFirst = true;
};
