// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window of one size: no maximise (nor minimise, for a modal one) is offered, and it opens
// inside the available area of its screen.
//
// A Wayland compositor may still maximise it (a request from elsewhere, or the window's
// own state set by a caller). It then expects the window to take exactly the size it
// configures, and a window that keeps its size is a protocol error that ends the program
// (weston is strict about it). So while the compositor has it maximised, the window follows
// (its controls stay where they are), and it holds its one size again once restored.

#include <QObject>
#include <QSize>

class QWidget;
class QWindow;

class FixedSizeWindow : public QObject {
    Q_OBJECT

  public:
    // Gives `window` the size `size` for good; `modal`: the window is a modal dialog.
    static void apply(QWidget* window, QSize size, bool modal = true);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FixedSizeWindow(QWidget* window, QSize size);
    void watchState(QWindow* handle);
    void stateChanged(Qt::WindowState state);
    void settle();
    void keepOnScreen();

    QWidget* window;
    QSize size;
    bool watching = false;
    // While true the window follows the compositor's size until it is back to its own.
    bool following = false;
};
