// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's preview panel: Play/Pause, Stop, a position slider for seeking and a
// volume slider, playing the task it was last given through the player library. It plays
// like a player: the slider follows the playing position with the played part of its
// channel in the accent colour, a time text shows position and length, and a video's
// pictures show in the picture area. The panel holds the player whenever the clip dialog is
// not open.

#include "PreviewTransport.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CBitmapSlider;
class CClipPictureArea;
class CControlButton;
class QLabel;
class QWidget;

class CPreviewPanel : public QObject {
    Q_OBJECT

  public:
    static constexpr int kPlayButton = 1003;
    static constexpr int kStopButton = 1135;
    static constexpr int kVolumeIcon = 1137;
    static constexpr int kTimeText = 1138;
    static constexpr int kPictureArea = 1139;
    static constexpr int kPositionSlider = 1140;
    static constexpr int kVolumeSlider = 1141;
    static constexpr int kFullVolume = 65535;

    // Creates controls 1003, 1135, 1137, 1138, 1139, 1140, 1141 as children of `window` at their
    // MainWindowGeometry places.
    explicit CPreviewPanel(QWidget* window);
    ~CPreviewPanel() override;

    // The file Play loads next (the last selected task); empty when no task is chosen.
    void SetTask(const QString& path);

    // Stop + close the player (list click, Cut, Clear, Clip, Convert, Merge call it).
    void Stop();
    // End of main-window start-up; the clip dialog on close.
    void RebindToMainWindow();
    // After Add/Drop added rows: Play face 302, Stop face 304.
    void TasksAdded();
    // The list has no rows left (Clear, the last one removed): nothing to play, so Play and
    // Stop are disabled until rows come again.
    void TasksCleared();
    // The main window closes.
    void Close();

    // The finished event as the player's callback delivers it; ignored unless the file open
    // now has really reached its end (the callback carries no argument, so an event of a
    // file closed since must not stop the one playing now).
    void PreviewFinished();

    const QString& playState() const { return transport->playState(); }
    bool loadOnPlay() const { return transport->loadOnPlay; }
    int volumeLevel() const { return volume; }
    bool isFileOpen() const { return transport->fileOpen(); }
    bool timersRunning() const { return transport->timersRunning(); }
    // Set by the first file that opened in the panel during this run; never cleared.
    static bool panelPreviewOpened();

  signals:
    // Play is loading the chosen task (the window gives the task list the keyboard focus).
    void loadingTask();

  private:
    void createControls(QWidget* window);
    void connectControls();
    void PlayPause();
    void Load();
    void SetVolume(int position);
    void sliderMoving(int controlId, int position);
    void showIdleFaces();
    void positionTick();
    void pictureTick();
    // The thumb, the played part of the channel and the time text at `value` thousandths.
    void showPosition(int value);

    QString task;
    int hasPicture = 0;
    int mediaTypeExtra = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int volume = kFullVolume;
    CControlButton* playButton = nullptr;
    CControlButton* stopButton = nullptr;
    CBitmapSlider* positionSlider = nullptr;
    CBitmapSlider* volumeSlider = nullptr;
    CClipPictureArea* pictureArea = nullptr;
    QLabel* timeText = nullptr;
    std::vector<unsigned char> pictureBuffer;
    // Play/Pause, the position slider and the timers (100: position, 200: picture).
    std::unique_ptr<PreviewTransport> transport;
};
