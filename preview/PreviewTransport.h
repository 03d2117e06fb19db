// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both preview windows (the main window's panel and the clip dialog) share: the
// Play/Pause button with its two states, the position slider, the two preview timers, and
// opening, pausing, seeking and stopping the player. Each window keeps its own rules for
// what Stop closes and what it shows.

#include <QString>
#include <QTimer>

#include <functional>

class CBitmapSlider;
class CControlButton;

class PreviewTransport {
  public:
    static constexpr int kPlayFace = 302;
    static constexpr int kPauseFace = 310;

    // `opened` is the window kind's process-wide flag, set by its first file that opens.
    PreviewTransport(CControlButton* playButton, CBitmapSlider* positionSlider, bool& opened);

    // Play/Pause: from "PLAY" (re)loads through `load` when loadOnPlay is set, then starts;
    // from "PAUSE" pauses. A file that did not open starts nothing and keeps the Play face.
    void PlayPause(const std::function<void()>& load);
    // Names `path` to the player and opens it, the timers running while it is open; false
    // when it did not open. The player refuses a name longer than its 260-unit buffer
    // rather than opening a shortened one, which could name another file.
    bool open(const QString& path);
    // Timers off, player stopped, slider disabled at 0, Play face. False (and nothing done)
    // before any file of this kind has opened.
    bool stopPlayback();
    // Pause, move to position / 1000 and start again only when it was playing, so a paused
    // preview stays paused at the new place. False when no file is open.
    bool seek(int position);
    // A finished event is this file's only when the file open now is at its end: the
    // player's callback carries no argument, so an event of a file closed since arrives
    // looking the same.
    bool atEnd() const;
    // The player is closed: nothing is open any more.
    void closed();

    void setPlayState(const QString& state);
    const QString& playState() const { return state; }
    bool playing() const;
    bool loadOnPlay = true;
    bool fileOpen() const { return isOpen; }
    bool timersRunning() const { return positionTimer.isActive(); }
    void startTimers();
    void killTimers();

    QTimer positionTimer;
    QTimer pictureTimer;

  private:
    CControlButton* playButton;
    CBitmapSlider* positionSlider;
    bool& kindOpened;
    QString state;
    bool isOpen = false;
};

// A face change disables the button, sets the new images and enables it again, so it leaves
// the button enabled.
void changeFace(CControlButton* button, int face);
