// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

// The last chance to keep the machine on after a run: "The computer will power off in N
// seconds." counting down once a second, with Cancel. Accepted when the count reaches 0.
class PowerOffCountdown : public QDialog {
    Q_OBJECT

  public:
    PowerOffCountdown(int seconds, QWidget* parent = nullptr);

    // Shows the countdown modally; true when it ran out, false after Cancel.
    static bool confirm(int seconds, QWidget* parent = nullptr);

    int secondsLeft() const { return left; }
    static QString text(int seconds);

  private:
    void tick();

    int left;
    QLabel* line;
    QTimer timer;
};
