// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenFit.h"

#include "MainWindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

QSize sizeTheWindowsNeed() {
    // The output rules dialog (600 x 478) with its title bar is the tallest dialog.
    return MainWindowGeometry::clientSize.expandedTo(QSize(600 + 16, 478 + 40));
}

double fittingFactor(QSize available, QSize needed) {
    if (available.isEmpty() || needed.isEmpty())
        return 1;
    const double factor = std::min(double(available.width()) / needed.width(),
                                   double(available.height()) / needed.height());
    return std::min(1.0, factor);
}

void fitScaleToScreen(int argc, char** argv) {
    // Qt reads the scale factor only while the application object is made, and knows the
    // screens only once one is: a short-lived application of its own looks at the screen
    // first. The application's own connection comes too late to change the scale.
    double factor = 1;
    {
        // The probe takes Qt's arguments out of its own copy of the list.
        std::vector<char*> arguments(argv, argv + argc);
        arguments.push_back(nullptr);
        int count = argc;
        QGuiApplication probe(count, arguments.data());
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            factor = fittingFactor(screen->availableGeometry().size(), sizeTheWindowsNeed());
    }
    if (factor >= 1)
        return;
    bool given = false;
    double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    if (!given || scale <= 0)
        scale = 1;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale * factor, 'f', 4));
}
