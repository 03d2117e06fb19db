// SPDX-License-Identifier: GPL-3.0-or-later
// A 1280 x 900 screen at scale 2 (ctest starts this program so): the program starts the way
// main() does, and every window and dialog opens whole inside the screen's available area.

#include "ScreenFit.h"
#include "EveryWindow.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, TheFactorShrinksOnlyWhatDoesNotFit) {
    const struct {
        QSize available;
        QSize needed;
        double factor;
    } cases[] = {
        {{1920, 1080}, {755, 499}, 1.0}, {{755, 499}, {755, 499}, 1.0},
        {{640, 450}, {800, 500}, 0.8},   {{800, 250}, {800, 500}, 0.5},
        {{0, 0}, {800, 500}, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(fittingFactor(c.available, c.needed), c.factor)
            << c.available.width() << "x" << c.available.height();
}

TEST(ScreenFit, EveryWindowOpensInsideASmallScreenAtScaleTwo) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry().size() * screen->devicePixelRatio(), QSize(1280, 900));
    const QRect area = screen->availableGeometry();
    fixture::TempFolder folder;
    EveryWindow windows(folder);
    ASSERT_TRUE(windows.open()) << windows.failure.toStdString();
    for (ShownWindow& shown : windows.windows())
        EXPECT_TRUE(area.contains(shown.widget->frameGeometry()))
            << shown.name.toStdString() << " at " << shown.widget->frameGeometry().x() << ","
            << shown.widget->frameGeometry().y() << " " << shown.widget->frameGeometry().width()
            << "x" << shown.widget->frameGeometry().height() << " on " << area.width() << "x"
            << area.height();
}

} // namespace

int main(int argc, char** argv) {
    // A platform even when the program only lists its tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    fitScaleToScreen(argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
