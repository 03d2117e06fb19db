// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clip dialog: the chosen task's media plays in a small preview while the user marks a
// begin and an end time; OK hands them back as the task's new range.
// Modal, captioned "Clip". While it is open it holds the player; closing it always stops
// and closes the player and hands it back to the main window's preview panel.

#include "ClipTask.h"
#include "PreviewTransport.h"
#include "SilenceFinder.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBitmapSlider;
class CClipPictureArea;
class CControlButton;
class CPreviewPanel;
class QLabel;
class QPushButton;

class CClipDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kSetBeginButton = 3;
    static constexpr int kSetEndButton = 4;
    static constexpr int kPlayButton = 1000;
    static constexpr int kStopButton = 1001;
    static constexpr int kOkButton = 1004;
    static constexpr int kCancelButton = 1005;
    static constexpr int kBeginText = 1023;
    static constexpr int kEndText = 1024;
    static constexpr int kCutText = 1025;
    static constexpr int kResetButton = 1109;
    static constexpr int kAddPartButton = 1110;
    static constexpr int kFindSilencesButton = 1111;
    static constexpr int kSilenceText = 1112;
    static constexpr int kAddPartsButton = 1113;
    static constexpr int kPositionSlider = 1142;
    static constexpr int kPictureArea = 1144;

    // Opens on `task`; `panel` (may be null) gets the player back on closing.
    CClipDialog(const ClipTask& task, CPreviewPanel* panel, QWidget* parent = nullptr);
    ~CClipDialog() override;

    // The finished event as the player's callback delivers it: Stop, unless the file open
    // now has not reached its end (an event of a file closed since).
    void ClipFinished();

    void accept() override;
    void reject() override;

    // The task with the range marked when OK closed the dialog; as given otherwise.
    const ClipTask& task() const { return clip; }

    // "Add as new task" hands the range marked now to `addPart` and the dialog stays open for
    // the next one; "Add parts as tasks" hands it each part between the cuts found at the
    // silences, in order. Without it those buttons are hidden.
    using PartHandler = std::function<void(const ClipPart& part)>;
    void setAddPart(PartHandler handler);

    const QString& playState() const { return transport->playState(); }
    bool loadOnPlay() const { return transport->loadOnPlay; }
    int currentSecond() const { return second; }
    bool isFileOpen() const { return transport->fileOpen(); }
    bool timersRunning() const { return transport->timersRunning(); }
    CClipPictureArea* pictureArea() const { return picture; }
    // Set by the first file that opened in a clip dialog during this run; never cleared.
    static bool clipPreviewOpened();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void createControls();
    void connectControls();
    void initialise();
    void showTask();
    void PlayPause();
    void Load();
    void Stop();
    void Seek(int position);
    void SetBeginTime();
    void SetEndTime();
    void ResetTime();
    void AddAsNewTask();
    void FindSilences();
    void AddParts();
    void showCuts();
    std::vector<TimeStretch> partsOfCuts() const;
    void positionTick();
    void pictureTick();
    void sliderMoving(int controlId, int position);
    void leave(bool store);
    void setTexts(std::int64_t begin, std::int64_t end, std::int64_t cut);
    void showTimes(const QString& begin, const QString& end, const QString& cut);
    void setMarks(int beginMark, int endMark, int mode);
    int markOf(std::int64_t seconds) const;
    std::int64_t taskDuration() const;

    ClipTask clip;
    PartHandler addPart;
    QPointer<CPreviewPanel> panel;
    int hasPicture = 0;
    int mediaTypeExtra = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<unsigned char> pictureBuffer;
    QPixmap background;
    int second = 0;
    bool shown = false;
    bool left = false;
    CControlButton* playButton = nullptr;
    CControlButton* stopButton = nullptr;
    CBitmapSlider* positionSlider = nullptr;
    CClipPictureArea* picture = nullptr;
    QLabel* beginText = nullptr;
    QLabel* endText = nullptr;
    QLabel* cutText = nullptr;
    QLabel* silenceText = nullptr;
    // The sound the cuts were found in: the marked range without its silent ends.
    std::optional<TimeStretch> silenceWhole;
    // Play/Pause, the position slider and the timers; the player keeps the file open until
    // the dialog closes.
    std::unique_ptr<PreviewTransport> transport;
};
