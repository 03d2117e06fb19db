// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The modal dialog of a conversion or merge run: the current file's line and bar, the
// whole run's line and bar with the time elapsed and left, Pause and Stop, and the request
// to power the machine off when the run completes. It reads nothing from the engine: the
// owner's progress tick writes the lines and bars, handles stopPressed (Stop) and
// closeRequested (the close box, Alt+F4, Ctrl+Q: the user wants to leave the program) and
// closes it with finish(). Escape and Enter do nothing here, so a stray key never ends a run.
class CAVConvertDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kCurrentLine = 1018;
    static constexpr int kTotalLine = 1019;
    static constexpr int kCurrentBar = 1011;
    static constexpr int kTotalBar = 1012;
    static constexpr int kShutdownBox = 1148;
    static constexpr int kStopButton = 1000;
    static constexpr int kPauseButton = 1082;
    static constexpr int kTimeLine = 1021;

    explicit CAVConvertDlg(QWidget* owner = nullptr);

    void SetCurrentLine(const QString& text);
    void SetTotalLine(const QString& text);
    void SetCurrentPercent(int percent);
    void SetTotalPercent(int percent);
    // "0:42 elapsed, about 2 min left", beside the whole run's caption.
    void SetTimeLine(const QString& text);
    // The Pause button's face: Resume while the run is paused.
    void SetPaused(bool paused);
    // The stop is under way but the current output is still being finalised.
    void ShowStopping();
    // Closes the dialog as with OK; the owner calls it when the run is over.
    void finish();

    QString currentLine() const;
    QString totalLine() const;
    int currentPercent() const;
    int totalPercent() const;
    QString timeLine() const;
    bool isPaused() const { return paused; }
    bool isStopping() const { return stopping; }

  signals:
    void stopPressed();
    // Closing the dialog or the program was asked for during the run.
    void closeRequested();
    // Pause (true) or Resume (false) was pressed.
    void pauseToggled(bool pause);
    void shutdownToggled(bool checked);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void stop();

    QLabel* currentText;
    QProgressBar* currentBar;
    QLabel* totalText;
    QProgressBar* totalBar;
    QCheckBox* shutdownBox;
    QPushButton* stopButton;
    QPushButton* pauseButton;
    QLabel* timeText;
    QString currentFull;
    bool finishing = false;
    bool stopping = false;
    bool paused = false;
};
