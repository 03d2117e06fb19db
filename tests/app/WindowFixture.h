// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window in a program folder of its own, with every outside party replaced: the
// file dialogs answer from a script, messages are recorded, nothing is opened on the
// desktop or told to it, and the machine is never powered off.

#include "CAVConvertDlg.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "DesktopNotifier.h"
#include "DesktopOpener.h"
#include "FileChooser.h"
#include "MediaFixture.h"
#include "MessageBox.h"
#include "OutputFolderBox.h"
#include "PowerOff.h"
#include "RunController.h"

#include <QComboBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Drops `paths` on `window` as the desktop would, then lets the window add them.
void dropOn(CMorvaneDlg* window, const QStringList& paths);

class QAction;
class QMenu;
// Chooses `item` of the open pop-up `menu` with the arrow keys and Enter, as a user can on
// any Qt: newer ones' pop-ups take no synthetic mouse click.
void chooseInMenu(QMenu* menu, QAction* item);

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new window over the same program folder (a second start of the program).
    std::unique_ptr<CMorvaneDlg> startWindow();
    QString programFolder() const;
    QString settingsFile() const { return programFolder() + "/bin/Path_Registration.ini"; }

    CControlButton* button(int id) const { return window->button(id); }
    CCheckListCtrl* list() const { return window->taskList(); }
    // A real click in the middle of the button; a disabled button ignores it.
    void click(int id);
    // Adds through the Add button, the chooser answering `paths`.
    void addThroughDialog(const QStringList& paths);
    // Returns once the add under way (if any) has ended.
    void waitForAdding();
    // Rows as "path|start|end|format|status|duration|checked".
    QStringList rows() const;
    QString cell(int row, int column) const { return list()->GetItemText(row, column); }

    // Runs `step` every few milliseconds while the progress dialog is up, until it answers
    // true; then clicks the command button `id` and returns when the run has ended.
    void runWith(int id, const std::function<bool(CAVConvertDlg&)>& step);
    // The next runs' pipelines wait at their first packet at which task `task` (or a later
    // one) is under way and has reached `percent`, until the run is stopped or
    // releaseRuns(): a test acts on a run mid-way however fast the machine converts.
    void holdRunsAt(int task, int percent);
    void releaseRuns() { runsReleased = true; }
    // The output folder box set to `folder`, as if typed.
    void typeOutputFolder(const QString& folder);
    QString outputFolder() const { return QString::fromStdString(out.path().string()); }
    QString outputFile(const QString& name) const { return outputFolder() + "/" + name; }

    // A tone file in the media folder.
    QString tone(const std::string& name, double seconds, const std::string& extra = "");
    QString mediaFile(const std::string& name) const {
        return QString::fromStdString(media.file(name));
    }

    fixture::TempFolder media;
    fixture::TempFolder program;
    fixture::TempFolder out;
    MessageRecorder messages;
    RecordingDesktopOpener opened;
    RecordingDesktopNotifier notifier;
    ScriptedFileChooser chooser;
    RecordingPowerOff powerOff;
    std::unique_ptr<CMorvaneDlg> window;
    std::atomic<bool> runsReleased{false};
};
