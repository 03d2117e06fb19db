// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CAVConvertDlg.h"
#include "ProgramFolder.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QTimer>

#include <vector>

class AVConvert;
class CCheckListCtrl;
class CControlButton;
class CPreviewPanel;
class TaskList;
class QComboBox;
class QPushButton;
struct ProbeResult;
enum class WorkerKind;

// The main window: a fixed-size, frameless, skinned window holding the task list, the
// profile selector, the output folder, the preview panel and the commands. Its member
// functions are spread over files by concern:
//   CMorvaneDlg.cpp            controls, start-up order, window commands, the message map
//   CMorvaneDlgTasks.cpp       the task list commands and the profile selector
//   CMorvaneDlgRun.cpp         Convert, Merge, the progress tick, the end of a run
//   CMorvaneDlgOutput.cpp      the output folder, its settings file, Browse, Find Target, Help
//   CMorvaneDlgSkin.cpp        background, cursor, tooltips, dragging, the system menu
//   CMorvaneDlgDialogs.cpp     the dialogs other parts of the program open from here
class CMorvaneDlg : public QDialog {
    Q_OBJECT

  public:
    // `places` names the settings file and the default output folder.
    explicit CMorvaneDlg(const ProgramPlaces& places, QWidget* parent = nullptr);
    // `programFolder` holds bin/Path_Registration.ini and the default OutPut folder.
    explicit CMorvaneDlg(const QString& programFolder, QWidget* parent = nullptr);
    ~CMorvaneDlg() override;

    // Adds files (a folder: the media files inside it) the way Add does: appended,
    // checked, with the profile's output format; refused files are reported.
    void addFiles(const QStringList& paths);

    // Opened from the Clip command (once per selected row), Setting, File Information,
    // and About (button 1098 and the system menu's "Sorvanta...").
    void openClipDialog(int row);
    void openSettingsDialog();
    void openFileInformation();
    void openAboutBox();

    // Moves the folder box's text to outputFolderText (true) or back (false).
    void updateData(bool saveAndValidate);

    CCheckListCtrl* taskList() const;
    CControlButton* button(int id) const;
    QComboBox* profileSelector() const { return profileBox; }
    QComboBox* outputFolderBox() const { return folderBox; }
    CAVConvertDlg& progressDialog() { return progress; }
    CPreviewPanel* previewPanel() const { return preview; }
    // The process-wide engine, made on first use.
    AVConvert& engine();
    // Seconds of the countdown before powering off (0: no countdown box).
    void setPowerOffCountdown(int seconds) { powerOffCountdownSeconds = seconds; }
    bool runInProgress() const { return running; }

    // True while the window shows the hand cursor (the pointer is over a command button).
    bool showsHandCursor() const { return handShown; }

    // Row of the task the clip dialog works on.
    int currentTaskRow = 0;
    // Tasks that really completed in the current run.
    int completedCount = 0;
    // Tasks Convert converts at once; 0: one per core.
    int convertJobs = 0;
    QString outputFolder;
    QString settingsFilePath;
    QString outputFolderText;
    // The help page Help opens: help.html beside the program.
    QString helpFilePath;
    // Row map of the last run: entry i is i when row i was checked, -1 otherwise.
    std::vector<int> checkedRows;
    bool clipSkinsApplied = false;
    bool shutdownRequested = false;

  signals:
    // A run has ended (completed or stopped) and the progress dialog has closed.
    void runFinished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;
    void reject() override;

  private:
    // Start-up.
    void createControls();
    void connectMessageMap();
    void initialiseWindow();
    void skinButtons();
    void setUpTooltipsAndCursor();

    // Window commands.
    void closeWindow();
    void minimizeWindow();

    // Task list (CMorvaneDlgTasks.cpp).
    enum class Placement { AppendChecked, TopUnchecked };
    void addFromFileDialog();
    void dropFiles(const QStringList& paths);
    void insertFiles(const QStringList& paths, Placement placement);
    bool acceptFile(const QString& path, const ProbeResult& probe);
    void updateButtonsForRowCount();
    void removeSelectedTask();
    void cutSelectedTask();
    void clearTasks();
    void listClicked();
    void showListMenu(const QPoint& globalPos);
    void clipSelectedTasks();
    void profileSelected(int position);

    // Run control (CMorvaneDlgRun.cpp).
    void convert();
    void merge();
    bool checkRows(int minimumChecked, const QString& tooFewMessage);
    bool takeOutputFolder(bool makeMissing);
    void prepareEngine(WorkerKind kind);
    void startRun(WorkerKind kind);
    void progressTick();
    void sweepStatuses();
    void showProgress();
    void stopRun();
    void watchWorker();
    void finishRun();

    // Output folder (CMorvaneDlgOutput.cpp).
    void chooseStartFolder();
    QString readSettingsFile();
    void writeSettingsFile(const QString& folder);
    void browseOutputFolder();
    void findTarget();
    void openHelp();
    void addFolderToBox(const QString& folder);

    // Skin (CMorvaneDlgSkin.cpp).
    bool onTitleBand(const QPoint& pos) const;
    void updateCursor(const QPoint& globalPos);
    void showSystemMenu(const QPoint& globalPos);

    // The preview panel's operations at the points the commands name.
    void previewStop();
    void previewTasksAdded();

    ProgramPlaces places;
    CPreviewPanel* preview = nullptr;
    CAVConvertDlg progress;
    TaskList* tasks = nullptr;
    QComboBox* profileBox = nullptr;
    QComboBox* folderBox = nullptr;
    QPushButton* removeButton = nullptr;
    QTimer progressTimer; // timer 1 of the window
    QTimer workerWatch;   // ends the run as soon as the worker has returned
    QElapsedTimer stopWatch;
    bool running = false;
    bool stopRequestedByUser = false;
    int powerOffCountdownSeconds = 10;
    QPixmap background;
    bool handShown = false;
    // The command buttons, looked up once: the cursor is placed on every pointer move.
    std::vector<CControlButton*> handButtons;
};
