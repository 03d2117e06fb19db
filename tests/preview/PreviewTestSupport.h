// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the preview tests: waiting while the event loop runs
// (the player's finished event is delivered through it), and slider clicks.

#include "CBitmapSlider.h"
#include "ControlIds.h"
#include "PlayerModule.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>

namespace previewtest {

// Runs the event loop until `done` holds or `limit` passes; the answer of the last poll.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

// Lets the event loop deliver what is queued (the sliders' notifications are queued).
inline void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A click beside the thumb makes it jump there and reports the move.
inline void clickSlider(CBitmapSlider* slider, int value) {
    const QPoint at(slider->pixelOfValue(value), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    settle();
}

inline float playerPosition() {
    float position = 0;
    PlayerModule::GetPos(&position);
    return position;
}

inline double playerDuration() {
    double seconds = 0;
    PlayerModule::GetDuration(&seconds);
    return seconds;
}

} // namespace previewtest
