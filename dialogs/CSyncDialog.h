// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputRules.h"
#include "SyncPlan.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AVConvert;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SyncScan;

// What the window hands the sync dialog: the profile and settings in force, the output
// rules' names, the choices of the last sync, and how the user picks a folder.
struct SyncDialogSetup {
    QString profileText;   // the profile selector's text
    QString settingsText;  // "128 kbps, 44100 Hz, stereo"
    QString namesText;     // how the outputs are named, from the output rules
    std::string extension; // the profile's, ".mp3"; empty for the copy profile
    OutputRules rules;
    int jobs = 0;
    // The last sync's folders and options (the options' defaults otherwise).
    QString source;
    QString destination;
    bool deleteGone = false;
    bool copyCovers = true;
    bool playlists = true;
    bool cardSafe = false;
    bool copyAsIs = false;
    QString copyAsIsText = QStringLiteral("mp3, m4a, ogg, opus");
    // A folder picker opening at `start`; nothing when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& start)> chooseFolder;
};

// The modal "Sync" dialog: a library folder, the folder of its portable copy, the window's
// profile, and the sync's options. Whenever they change it plans the sync on a thread of
// its own and shows what the sync would do (convert, replace, copy, delete, up to date,
// left alone); Start hands the plan to the runner the window set, and once the run is over
// the dialog plans again, so it shows what is left. Close cancels a scan under way.
class CSyncDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kSourceEdit = 1221;
    static constexpr int kSourceBrowse = 1222;
    static constexpr int kDestinationEdit = 1223;
    static constexpr int kDestinationBrowse = 1224;
    static constexpr int kDeleteBox = 1225;
    static constexpr int kCoversBox = 1226;
    static constexpr int kPlaylistsBox = 1227;
    static constexpr int kCardSafeBox = 1228;
    static constexpr int kCopyAsIsBox = 1229;
    static constexpr int kCopyAsIsEdit = 1230;
    // The counts, in the order of Count.
    static constexpr int kFirstCount = 1231;
    static constexpr int kStatusLine = 1237;
    static constexpr int kNoteLine = 1238;
    static constexpr int kStartButton = 1239;
    static constexpr int kScanButton = 1240;
    static constexpr int kCloseButton = 2;

    enum Count { kConvert, kReplace, kCopy, kDelete, kUpToDate, kLeftAlone, kCountKinds };

    // `target` holds the profile's parameters (the run's engine); it stays as it is while
    // the dialog is open.
    CSyncDialog(const AVConvert& target, SyncDialogSetup setup, QWidget* parent = nullptr);
    ~CSyncDialog() override;

    // Runs the plan shown, with the options it was made with; returns once the run is over.
    void setRunner(std::function<void(const SyncOptions&, SyncPlan)> run) {
        runner = std::move(run);
    }

    // Closes the dialog; during a run, once it has ended, instead of planning again.
    void closeWhenRunEnds();

    // The options the controls show now.
    SyncOptions shownOptions() const;
    // The choices as the controls show them, for the next opening.
    SyncDialogSetup shownChoices() const;
    // True while a plan is being made.
    bool scanning() const { return scan != nullptr; }
    // The plan shown; null while scanning, and when the folders give none.
    const SyncPlan* shownPlan() const { return plan ? &*plan : nullptr; }
    // The numbers the counts show.
    std::array<int, kCountKinds> shownCounts() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void createControls();
    void chooseSource();
    void chooseDestination();
    // The folders or options changed: the plan shown is no longer true; a new one is made.
    void planAgain();
    void watchScan();
    void showPlan();
    void showNoPlan(const QString& status, bool problem);
    void updateStart();
    // Why the folders give no plan; empty when they can be planned.
    QString folderProblem() const;
    void start();

    const AVConvert& target;
    SyncDialogSetup setup;
    std::function<void(const SyncOptions&, SyncPlan)> runner;
    std::unique_ptr<SyncScan> scan;
    // Scans cancelled while they probed new sources: they end on their own, and the dialog
    // lets them go in its timer instead of waiting for them; Start waits until they have.
    std::vector<std::unique_ptr<SyncScan>> cancelled;
    std::optional<SyncPlan> plan;
    SyncOptions planOptions; // what `plan` was made with
    QTimer scanWatch;
    bool running = false;
    bool closeAfterRun = false;

    QLineEdit* sourceEdit = nullptr;
    QLineEdit* destinationEdit = nullptr;
    QCheckBox* deleteBox = nullptr;
    QCheckBox* coversBox = nullptr;
    QCheckBox* playlistsBox = nullptr;
    QCheckBox* cardSafeBox = nullptr;
    QCheckBox* copyAsIsBox = nullptr;
    QLineEdit* copyAsIsEdit = nullptr;
    std::array<QLabel*, kCountKinds> countNumbers{};
    QLabel* statusText = nullptr;
    QLabel* noteText = nullptr;
    QPushButton* scanButton = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* closeButton = nullptr;
};
