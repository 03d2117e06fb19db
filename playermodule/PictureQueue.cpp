// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureQueue.h"

#include <algorithm>

namespace {

constexpr size_t picturesAhead = 8;
constexpr size_t picturesMost = 64;
constexpr size_t pictureBudget = size_t(64) << 20;

} // namespace

void PictureQueue::clear() {
    // The picture on show stays, so the display does not go blank.
    pictures.clear();
}

void PictureQueue::push(ffmpeg::FramePtr frame, double pts) {
    // The first picture is shown at once, whatever its time.
    if (awaitingFirst) {
        awaitingFirst = false;
        shown = std::move(frame);
        return;
    }
    pictures.push_back({std::move(frame), pts});
}

void PictureQueue::show(ffmpeg::FramePtr frame) {
    shown = std::move(frame);
}

void PictureQueue::follow(double now) {
    // Overdue pictures are passed over and the latest due one stays. This relies on the queue
    // being in time order.
    while (!pictures.empty() && pictures.front().pts <= now) {
        shown = std::move(pictures.front().frame);
        pictures.pop_front();
    }
}

ffmpeg::FramePtr PictureQueue::current() const {
    // The clone shares the pixel data by reference count, so the caller's frame survives a change
    // of `shown`.
    return ffmpeg::FramePtr(shown ? av_frame_clone(shown.get()) : nullptr);
}

size_t PictureQueue::limit(size_t bytesEach, bool soundIsShort) {
    if (!soundIsShort)
        return picturesAhead;
    // The budget is 67108864 bytes: pictures of 3110400 bytes give 21, while very large ones still
    // get 8.
    return std::clamp(pictureBudget / std::max<size_t>(bytesEach, 1), picturesAhead, picturesMost);
}

void PictureQueue::release() {
    // Swapping with an empty deque also gives back its memory, which clear need not do.
    std::deque<Picture>().swap(pictures);
    shown.reset();
}
