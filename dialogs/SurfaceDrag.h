// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets a window be dragged by pressing the left button anywhere on its free surface, as
// by its title bar. Presses that a child control takes never reach it. The desktop's own
// move is asked for first; where the platform has none, the window follows the pointer.
class SurfaceDrag : public QObject {
  public:
    explicit SurfaceDrag(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window;
    bool following = false;
    QPoint grabOffset; // pointer position relative to the window's top-left corner
};
