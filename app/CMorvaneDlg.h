// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MediaFiles.h"
#include "ProgramFolder.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

class AVConvert;
class CAVConvertDlg;
class CCheckListCtrl;
class CControlButton;
class CPageViewer;
class CPreviewPanel;
class FileAdder;
class OutputFolderBox;
class QComboBox;
class QPainter;
class QPushButton;
class RunController;
class SyncController;
class TaskList;
struct SyncChoices;
enum class AddPlacement;
enum class WorkerKind;

// The main window: a fixed-size, frameless, skinned window. Its parts own their state and
// commands: the task list (TaskList), the run control (RunController), the output folder
// (OutputFolderBox) and the preview panel (CPreviewPanel). The window keeps the message map
// that connects the controls to them, the commands that join several parts, and the skin:
//   CMorvaneDlg.cpp            controls, start-up order, window commands, the message map
//   CMorvaneDlgTasks.cpp       the task list commands and the profile selector
//   CMorvaneDlgSkin.cpp        background, cursor, tooltips, the system menu
//   CMorvaneDlgDialogs.cpp     the dialogs and pages other parts of the program open from here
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
    // Files another start of the program handed over: added as addFiles adds them (after
    // the run, during one), and the window comes forward.
    void takeHandedOverFiles(const QStringList& paths);

    // Opened from the Clip command (once per selected row), Setting, Output rules (1078),
    // File Information, and About (button 1098 and the system menu's "Sorvanta...").
    void openClipDialog(int row);
    void openSettingsDialog();
    void openOutputRules();
    // Sync a Library (the list's menu and Output rules): the sync dialog, shown modally.
    void openSyncDialog();
    void openFileInformation();
    void openAboutBox();

    CCheckListCtrl* taskList() const;
    CControlButton* button(int id) const;
    QComboBox* profileSelector() const { return profileBox; }
    QComboBox* outputFolderBox() const;
    OutputFolderBox& output() const { return *outputBox; }
    RunController& runs() const { return *runControl; }
    // The sync under way in the sync dialog; null while none is open.
    SyncController* syncRuns() const { return syncControl; }
    CAVConvertDlg& progressDialog() const;
    CPreviewPanel* previewPanel() const { return preview; }
    // The process-wide engine, made on first use.
    AVConvert& engine();
    bool runInProgress() const;
    // True while files are being added (the window takes no input meanwhile).
    bool addingFiles() const { return adder != nullptr; }
    // Paces the probes of later adds (FileProber::Pace); empty, as by default: at full speed.
    void setProbePace(std::function<void(std::size_t, const std::stop_token&)> pace) {
        probePace = std::move(pace);
    }

    // The help page Help opens: help.html beside the program.
    const QString& helpFile() const { return helpFilePath; }
    void setHelpFile(const QString& path) { helpFilePath = path; }
    // The program's own viewer of its pages, made the first time the desktop could not open
    // one; null before.
    CPageViewer* pageViewer() const;

    // The desktop session is ending (the session manager asks the program to save its
    // work). A run is stopped and the window waits until its outputs are finalised; when
    // `mayAsk` grants it (the session manager lets the program talk to the user), the user
    // is asked first. False: the user keeps the run going, so the session should not end.
    bool endSession(const std::function<bool()>& mayAsk);

    // True while the window shows the hand cursor (the pointer is over a command button).
    bool showsHandCursor() const { return handShown; }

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
    void connectButtons();
    void connectShortcuts();
    void initialiseWindow();
    void skinButtons();
    void setUpTooltipsAndCursor();
    void setUpKeyboardOrder();

    // Window commands.
    void closeWindow();
    void minimizeWindow();

    // Task list (CMorvaneDlgTasks.cpp).
    void addFromFileDialog();
    void addFromFolderDialog();
    void showAddMenu(const QPoint& globalPos);
    void dropFiles(const QStringList& paths);
    void insertFiles(const QList<AddedFile>& files, AddPlacement placement);
    void addingEnded();
    void updateButtonsForRowCount();
    void removeSelectedTask();
    void cutSelectedTask();
    void clearTasks();
    void listClicked();
    void showListMenu(const QPoint& globalPos);
    void clipSelectedTasks();
    void profileSelected(int position);

    // Convert and Merge: the checks, then the run.
    void convert();
    void merge();
    void startRun(WorkerKind kind);
    void openHelp();
    void openPage(const QString& path);

    // Skin (CMorvaneDlgSkin.cpp).
    bool onTitleBand(const QPoint& pos) const;
    void updateCursor(const QPoint& globalPos);
    void showSystemMenu(const QPoint& globalPos);
    void paintTexts(QPainter& painter) const;

    // The preview panel's operations at the points the commands name.
    void previewStop();
    void previewTasksAdded();
    void previewTasksCleared();

    ProgramPlaces places;
    QString helpFilePath;
    TaskList* tasks = nullptr;
    RunController* runControl = nullptr;
    OutputFolderBox* outputBox = nullptr;
    CPreviewPanel* preview = nullptr;
    QComboBox* profileBox = nullptr;
    QPushButton* removeButton = nullptr;
    QPixmap background;
    QPointer<CPageViewer> viewer;
    QString lastAddedFolder; // where Add Folder's picker opens next
    SyncController* syncControl = nullptr;
    // The sync dialog's folders and options as it was last closed, where no settings file
    // keeps them.
    std::unique_ptr<SyncChoices> lastSync;
    bool handShown = false;
    // A close during a run waits for the stopped run to end.
    bool closeAfterRun = false;
    // The add under way, and the adds asked for meanwhile, in order.
    std::unique_ptr<FileAdder> adder;
    std::vector<std::pair<QList<AddedFile>, AddPlacement>> pendingAdds;
    std::function<void(std::size_t, const std::stop_token&)> probePace;
    // Files handed over during a run, added once it has ended.
    QStringList filesAfterRun;
    // The command buttons, looked up once: the cursor is placed on every pointer move.
    std::vector<CControlButton*> handButtons;
};
