// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveryWindow.h"

#include "CAVConvertDlg.h"
#include "CAbout.h"
#include "CClipDialog.h"
#include "CFileInfomation.h"
#include "CLoudness.h"
#include "CMorvaneDlg.h"
#include "COutputRules.h"
#include "CRunSummary.h"
#include "CSettings.h"
#include "CSyncDialog.h"
#include "ConversionSettings.h"
#include "FileInfoFormat.h"
#include "OutputProfile.h"
#include "PowerOffCountdown.h"
#include "RunController.h"
#include "RunSummary.h"
#include "SyncController.h"
#include "TaskList.h"

#include <QApplication>
#include <QComboBox>

#include <filesystem>
#include <fstream>

namespace {

// Hands the window over to the list: the unique_ptr in its entry deletes it. The returned plain
// pointer keeps the window's own type, so open() can go on filling it, and is good for as long as
// the entry stays in `shown`.
template <class Window>
Window* add(std::vector<ShownWindow>& shown, const char* name, Window* window) {
    shown.push_back({QString::fromLatin1(name), std::unique_ptr<QWidget>(window)});
    window->show();
    return window;
}

} // namespace

// Keeps a reference, not a copy, so the folder must outlive this object. Nothing is made until
// open().
EveryWindow::EveryWindow(const fixture::TempFolder& folder) : folder(folder) {}

// Taking entries from the back matters because a Qt parent deletes its children: were the main
// window to go first, the unique_ptrs of its dialogs would delete them a second time. The members
// the dialogs were given are still alive while this body runs.
EveryWindow::~EveryWindow() {
    // Dialogs first, the main window (their owner in the program) last.
    while (!shown.empty())
        shown.pop_back();
}

// Goes from the media to the main window with its tasks, then to the dialogs that hang on that
// window. On false, what was shown before stays in `shown` until the destructor. A second call
// would add a second set.
bool EveryWindow::open() {
    const std::string video = folder.file("clip of a concert.mkv");
    // Three seconds of a plain blue picture with a sine tone. The path stands in quotes because
    // the file name has spaces.
    if (!fixture::runFfmpeg("-f lavfi -i color=c=blue:s=160x120:r=25:d=3 -f lavfi -i "
                            "sine=duration=3 -c:v mpeg4 -c:a pcm_s16le -shortest '" +
                            video + "'")) {
        failure = QStringLiteral("the video could not be made");
        return false;
    }
    const QString song =
        QString::fromStdString(fixture::tone(folder, "01 - An opening song of some length.wav", 2));
    const QString programFolder = QString::fromStdString(folder.file("program"));

    auto* window = add(shown, "main window", new CMorvaneDlg(programFolder));
    window->runs().setPowerOffCountdown(0);
    window->addFiles({song, QString::fromStdString(video)});
    // The result of the wait is not looked at: the count of tasks below decides, so running out of
    // time ends in the same failure text as a file that was not taken.
    fixture::waitUntil(
        [&] {
            // Events have to run inside the wait, as nothing else in this thread runs them; each
            // round takes at most about 50 ms before the condition is asked again.
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            return !window->addingFiles();
        },
        std::chrono::seconds(60));
    auto* tasks = window->findChild<TaskList*>();
    if (!tasks || tasks->count() != 2) {
        failure = QStringLiteral("the main window did not take the files");
        return false;
    }
    // No conversion runs here; the end states are written straight into the two rows.
    tasks->setStatus(0, TaskState::Completed);
    tasks->setStatus(1, TaskState::Failed,
                     QCoreApplication::translate("FailureReason", "stopped before it started"));

    // The end is given twice, as text and as a number of seconds, and both say 3, the length of
    // the video made above.
    const ClipTask clip{QString::fromStdString(video), QStringLiteral("00:00:00"),
                        QStringLiteral("00:00:03"), 3};
    auto* clipDialog = new CClipDialog(clip, nullptr, window);
    // As the Clip command opens it: with Add as new task.
    clipDialog->setAddPart([](const ClipPart&) {});
    add(shown, "clip dialog", clipDialog);
    add(shown, "settings dialog", new CSettings(window));
    // Each profile names its preset in the settings dialog.
    for (const OutputProfile& profile : outputProfiles()) {
        // A deque leaves its earlier elements in place when it grows, so references handed to the
        // dialogs already shown stay good. A vector could move them.
        profileSettings.emplace_back().profileId = profile.profileId;
        add(shown, "settings dialog of a profile",
            new CSettings(profileSettings.back(), profileChoices.emplace_back(), window));
    }
    add(shown, "loudness dialog", new CLoudness(loudness, QString(), window));

    // An output that exists already gives the preview its note.
    std::filesystem::create_directories(folder.file("out"));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the dialog is made.
    std::ofstream(folder.file("out") + "/01 - An opening song of some length.mp3") << "taken";
    OutputRulesPreview preview;
    preview.outputFolder = QString::fromStdString(folder.file("out"));
    preview.extension = ".mp3";
    // The song comes first and is the selected one: with .mp3 in place of .wav its name is that of
    // the file just written.
    preview.sources = {{song.toStdString(), {}, {}}, {video, {}, {}}};
    preview.selected = 0;
    add(shown, "output rules dialog",
        new COutputRules(rules, QString(), std::move(preview), window));

    // Fixed texts, not a probe of the video. They agree with each other: 44100 Hz x 2 channels x
    // 16 bits gives the 1411200 of the audio bit rate.
    FileInfoTexts texts;
    texts.infoPath = video;
    texts.infoLength = "00:00:03";
    texts.infoFrameRate = "25";
    texts.infoWidth = "160";
    texts.infoHeight = "120";
    texts.infoVideoCodec = "12"; // codec ids, as the probe gives them
    texts.infoAudioCodec = "65536";
    texts.infoVideoBitRate = "200000";
    texts.infoAudioBitRate = "1411200";
    texts.infoChannels = "2";
    texts.infoSampleRate = "44100";
    add(shown, "file information dialog", new CFileInfomation(texts, window));
    add(shown, "about box", new CAbout([](const QString&) {}, window));

    auto* progress = add(shown, "progress dialog", new CAVConvertDlg(window));
    // Translates first and leaves the placeholders to the caller, since the catalogue is searched
    // for the text with its %1 and %2 still in it.
    const auto run = [](const char* text) {
        return QCoreApplication::translate("RunController", text);
    };
    progress->SetCurrentLine(run("%1   %2% has completed")
                                 .arg(QStringLiteral("01 - An opening song of some length.wav"))
                                 .arg(56));
    progress->SetTotalLine(run("%1 Task Completed / Total %2 Task(s)").arg(1).arg(2));
    progress->SetCurrentPercent(56);
    progress->SetTotalPercent(67);

    auto* summary = add(shown, "run summary", new CRunSummary(window));
    const QString reason = QCoreApplication::translate(
        "FailureReason", "its sound differs from the first input's in codec, rate or channels: "
                         "the original sound of both cannot be merged without re-encoding");
    RunSummary ended;
    ended.completed = 1;
    ended.failed = 1;
    ended.seconds = 125;
    summary->SetSummary(summaryHeadline(ended),
                        {run("%1: %2").arg(QStringLiteral("clip of a concert.mkv"), reason)}, true);

    // The sync dialog with the plan of a library that has a file of the user's in the way.
    const std::string copy = folder.file("copy");
    // The folder and the file in it must be there before the sync dialog is made, as its scan is
    // to come upon them.
    std::filesystem::create_directories(copy);
    std::ofstream(copy + "/01 - An opening song of some length.mp3") << "the user's";
    SyncDialogSetup sync;
    sync.profileText = window->profileSelector()->currentText();
    sync.settingsText = QStringLiteral("128 kbps, 44100 Hz, stereo");
    sync.namesText =
        QCoreApplication::translate("CMorvaneDlg", "the library's own, in its folders");
    sync.extension = ".mp3";
    sync.source = QString::fromStdString(folder.path().string());
    sync.destination = QString::fromStdString(copy);
    auto* syncDialog = add(shown, "sync dialog", new CSyncDialog(window->engine(), sync, window));
    // Without this wait the dialog could be measured in the middle of its scan, before its plan is
    // complete.
    fixture::waitUntil(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            return !syncDialog->scanning();
        },
        std::chrono::seconds(60));
    auto* syncSummary = add(shown, "sync summary", new CRunSummary(window));
    SyncSummary synced;
    synced.converted = 12;
    synced.replaced = 3;
    synced.copied = 4;
    synced.deleted = 2;
    synced.failed = 1;
    synced.leftAlone = 1;
    synced.seconds = 75;
    syncSummary->SetSummary(
        syncSummaryHeadline(synced),
        {run("%1: %2").arg(QStringLiteral("Album/clip of a concert.mkv"), reason)}, true);
    add(shown, "power-off countdown", new PowerOffCountdown(10, window));
    // Delivers the show and layout events still waiting, so callers find the last windows laid
    // out.
    QApplication::processEvents();
    return true;
}
