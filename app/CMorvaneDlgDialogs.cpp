// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs and pages the main window opens for other parts of the program: one place each.

#include "AVConvert.h"
#include "CAbout.h"
#include "CClipDialog.h"
#include "CMorvaneDlg.h"
#include "COutputRules.h"
#include "CPageViewer.h"
#include "CSettings.h"
#include "CSyncDialog.h"
#include "ConversionSettings.h"
#include "DesktopOpener.h"
#include "EngineTransfer.h"
#include "FileChooser.h"
#include "FileInfoProbe.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "OutputFolderBox.h"
#include "OutputProfile.h"
#include "PathTexts.h"
#include "RuledSources.h"
#include "RunController.h"
#include "SyncController.h"
#include "SyncSettings.h"
#include "TaskList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The settings in force, as the sync dialog names them beside the profile.
QString settingsText(const ConversionSettings& settings) {
    QStringList parts;
    if (settings.audioCodecText == "Copy") {
        parts << QCoreApplication::translate("CMorvaneDlg", "the sound as it is");
    } else {
        if (settings.audioBitRate > 0)
            parts << QCoreApplication::translate("CMorvaneDlg", "%1 kbps")
                         .arg(settings.audioBitRate / 1000);
        else if (settings.audioQuality >= 0)
            parts << QCoreApplication::translate("CMorvaneDlg", "quality %1")
                         .arg(settings.audioQuality);
        if (settings.sampleRate > 0)
            parts << QCoreApplication::translate("CMorvaneDlg", "%1 Hz").arg(settings.sampleRate);
        if (settings.channels == 1)
            parts << QCoreApplication::translate("CMorvaneDlg", "mono");
        else if (settings.channels == 2)
            parts << QCoreApplication::translate("CMorvaneDlg", "stereo");
        if (settings.loudness.normalise)
            parts << QCoreApplication::translate("CMorvaneDlg", "normalised to %1 LUFS")
                         .arg(settings.loudness.targetLufs);
    }
    if (settings.loudness.replayGain)
        parts << QCoreApplication::translate("CMorvaneDlg", "ReplayGain tags");
    if (settings.trimSilence)
        parts << QCoreApplication::translate("CMorvaneDlg", "silence trimmed");
    return parts.join(QStringLiteral(", "));
}

QString namesText(const OutputRules& rules) {
    return rules.namePattern.empty()
               ? QCoreApplication::translate("CMorvaneDlg", "the library's own, in its folders")
               : QCoreApplication::translate("CMorvaneDlg", "the pattern %1")
                     .arg(QString::fromStdString(rules.namePattern));
}

} // namespace

// The clip dialog for task `row`, shown modally over the window; OK writes
// the marked range into the row.
void CMorvaneDlg::openClipDialog(int row) {
    // A new dialog window for each opening; it hands the player back to the panel on closing.
    CClipDialog dialog(tasks->clipTask(row), preview, this);
    // Each part marked goes below the ones before it, in the order they were marked.
    int lastPart = row;
    dialog.setAddPart([this, row, &lastPart](const ClipPart& part) {
        if (row >= tasks->count())
            return;
        std::optional<ExactRange> exact;
        if (part.exactBegin)
            exact = ExactRange{*part.exactBegin, part.exactEnd};
        lastPart = tasks->insertPart(lastPart, part.begin, part.end, exact);
    });
    if (dialog.exec() == QDialog::Accepted && row < tasks->count())
        tasks->setClipRange(row, dialog.task().begin, dialog.task().end);
}

// Setting (1115): the settings dialog, shown modally; nothing is read back here.
void CMorvaneDlg::openSettingsDialog() {
    CSettings dialog(this);
    dialog.setSettingsFile(places.settingsFile);
    dialog.exec();
}

// Output rules (1078): its preview names the tasks of the next run (the checked rows, or
// every row when none is checked) in the folder the box shows, with the profile's extension.
void CMorvaneDlg::openOutputRules() {
    std::vector<int> rows;
    for (int row = 0; row < tasks->count(); ++row)
        if (tasks->checked(row))
            rows.push_back(row);
    if (rows.empty())
        for (int row = 0; row < tasks->count(); ++row)
            rows.push_back(row);
    OutputRulesPreview preview;
    preview.outputFolder = outputBox->box()->currentText();
    preview.extension = extensionFromSelectorText(profileBox->currentText().toStdString());
    const OutputProfile* profile = profileAtPosition(profileBox->currentIndex());
    preview.extensionFromSound = profile && profile->profileId == kProfileCopy;
    preview.sources = ruledSourcesOf(*tasks, rows, OutputRules{});
    const auto selected = std::find(rows.begin(), rows.end(), tasks->firstSelected());
    preview.selected = selected == rows.end() ? -1 : static_cast<int>(selected - rows.begin());
    COutputRules dialog(conversionSettings().outputRules, places.settingsFile, std::move(preview),
                        this);
    if (dialog.exec() == COutputRules::kSyncChosen)
        openSyncDialog();
}

// The sync takes the profile and settings in force, and the output rules' names; it always
// mirrors the library under the copy's folder.
void CMorvaneDlg::openSyncDialog() {
    if (runControl->isRunning() || adder || syncControl)
        return;
    outputBox->updateData(true);
    previewStop();
    AVConvert& target = engine();
    transferToEngine(conversionSettings(), target);
    // A sync converts only what changed, so an album gain would be over another set of files
    // each time: its outputs get the track gain.
    target.loudness.album = AlbumRule::None;
    std::optional<SyncChoices> remembered;
    if (!places.settingsFile.isEmpty())
        remembered = readSyncSettings(IniFile(localFileName(places.settingsFile)));
    if (!remembered && lastSync)
        remembered = *lastSync;
    SyncDialogSetup setup;
    setup.rules = conversionSettings().outputRules;
    // The first sync's names are as card-safe as the output rules' are.
    setup.cardSafe = setup.rules.windowsSafe;
    if (remembered) {
        setup.source = QFile::decodeName(QByteArray::fromStdString(remembered->source));
        setup.destination = QFile::decodeName(QByteArray::fromStdString(remembered->destination));
        setup.deleteGone = remembered->deleteGone;
        setup.copyCovers = remembered->copyCovers;
        setup.playlists = remembered->playlists;
        setup.cardSafe = remembered->cardSafe;
        setup.copyAsIs = remembered->copyAsIs;
        setup.copyAsIsText = QString::fromStdString(remembered->copyAsIsList);
    }
    const OutputProfile* profile = profileAtPosition(profileBox->currentIndex());
    setup.profileText = profileBox->currentText();
    setup.settingsText = settingsText(conversionSettings());
    setup.extension = profile && profile->profileId == kProfileCopy
                          ? std::string()
                          : extensionFromSelectorText(profileBox->currentText().toStdString());
    setup.namesText = namesText(setup.rules);
    setup.jobs = conversionSettings().jobs;
    setup.chooseFolder = [this](const QString& title, const QString& start) {
        return FileChooser::current().chooseFolder(this, title, start);
    };
    CSyncDialog dialog(target, std::move(setup), this);
    SyncController controller(&dialog, this);
    syncControl = &controller;
    // Ctrl+Q or the progress dialog's close box during a sync: as during a conversion, the
    // user is asked, and the program closes once the stopped run has ended.
    connect(&controller, &SyncController::closeRequested, this, [&] {
        if (!closeAfterRun &&
            askQuestion(&dialog, tr("A sync is running. Stop it and close Sorvanta?"))) {
            closeAfterRun = true;
            controller.stop();
            controller.closeDialog();
        }
    });
    dialog.setRunner([&](const SyncOptions& options, SyncPlan plan) {
        controller.run(target, options, std::move(plan));
    });
    connect(&controller, &SyncController::dialogCloseRequested, &dialog,
            &CSyncDialog::closeWhenRunEnds);
    dialog.exec();
    syncControl = nullptr;
    const SyncDialogSetup shown = dialog.shownChoices();
    SyncChoices choices;
    choices.source = localFileName(shown.source);
    choices.destination = localFileName(shown.destination);
    choices.deleteGone = shown.deleteGone;
    choices.copyCovers = shown.copyCovers;
    choices.playlists = shown.playlists;
    choices.cardSafe = shown.cardSafe;
    choices.copyAsIs = shown.copyAsIs;
    choices.copyAsIsList = shown.copyAsIsText.toStdString();
    lastSync = std::make_unique<SyncChoices>(choices);
    if (!places.settingsFile.isEmpty())
        writeSyncSettings(IniFile(localFileName(places.settingsFile)), choices);
    if (closeAfterRun)
        closeWindow();
}

// File Information (1102): the first selected task's file, probed again; nothing opens
// without a selection or when the probe fails.
void CMorvaneDlg::openFileInformation() {
    const int row = tasks->firstSelected();
    if (row < 0)
        return;
    showFileInformation(engine(), tasks->path(row), tasks->endText(row), this);
}

// About (1098 and the system menu's "Sorvanta..."): its links open as Help does.
void CMorvaneDlg::openAboutBox() {
    CAbout about([this](const QString& page) { openPage(page); }, this);
    about.exec();
}

void CMorvaneDlg::openHelp() {
    if (helpFilePath.isEmpty())
        return;
    if (QFileInfo(helpFilePath).isFile())
        openPage(helpFilePath);
    else
        showMessage(this, tr("Can not find help file!"));
}

CPageViewer* CMorvaneDlg::pageViewer() const {
    return viewer.data();
}

// The desktop's browser shows a page; where none opens it (no opener installed), the
// program's own viewer does.
void CMorvaneDlg::openPage(const QString& path) {
    if (DesktopOpener::current().openLocalPath(path))
        return;
    if (!viewer)
        viewer = new CPageViewer(this);
    viewer->showPage(path);
}
