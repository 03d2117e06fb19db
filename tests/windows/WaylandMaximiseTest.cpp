// SPDX-License-Identifier: GPL-3.0-or-later
// Under a Wayland compositor, asking a window of one size to be maximised never ends the
// program: the compositor's strict check (weston's) is a fatal protocol error for a window
// that keeps its size, which would end this very test program.

#include "EveryWindow.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Records whether the window ever took a size other than its own.
class SizeWatch : public QObject {
  public:
    explicit SizeWatch(QWidget* window) : own(window->size()) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() != own)
            grew = true;
        return false;
    }
    QSize own;
    bool grew = false;
};

TEST(WaylandMaximise, EveryWindowLivesThroughAMaximise) {
    ASSERT_TRUE(QGuiApplication::platformName().startsWith("wayland"))
        << QGuiApplication::platformName().toStdString();
    fixture::TempFolder folder;
    EveryWindow windows(folder);
    ASSERT_TRUE(windows.open()) << windows.failure.toStdString();
    for (ShownWindow& shown : windows.windows()) {
        QWidget* window = shown.widget.get();
        SizeWatch watch(window);
        window->showMaximized();
        // The compositor's answer has been followed once the window has its size.
        const bool followed = fixture::waitUntil(
            [&] {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
                return window->isMaximized() && watch.grew;
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(followed) << shown.name.toStdString();
        EXPECT_TRUE(window->isVisible()) << shown.name.toStdString();
        window->showNormal();
    }
}

} // namespace
