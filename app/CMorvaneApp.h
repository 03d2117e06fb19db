// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The application: Sorvanta as the application's and the desktop's name, program icon 266.
// run() shows the main window until its Close button ends it; the program takes no
// arguments beyond Qt's own, apart from files to add at start.
class CMorvaneApp : public QApplication {
    Q_OBJECT

  public:
    CMorvaneApp(int& argc, char** argv);

    int run();
};
