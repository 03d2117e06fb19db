// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogSheets.h"

#include "CAbout.h"
#include "CFileInfomation.h"
#include "CSettings.h"
#include "ConversionSettings.h"
#include "SavedDialogChoices.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Fills the application's real dialogs with sample contents and either grabs them as images or
// runs them by name for trying out by hand. The image functions build a dialog, show it and grab
// it without waiting for a user; the interactive one blocks until the dialog is closed and prints
// what came of it.
FileInfoTexts sampleFileInfo() {
    ProbedMedia media;
    // The frame rate is a fraction: 30000 / 1001 is about 29.97 frames per second.
    media.frameRateNum = 30000;
    media.frameRateDen = 1001;
    media.videoWidth = 640;
    media.videoHeight = 480;
    media.videoCodecId = 12;
    media.videoBitRate = 1200000;
    media.audioCodecId = 0x15001;
    media.audioBitRate = 128000;
    media.channels = 2;
    media.sampleRate = 44100;
    return makeFileInfoTexts("/home/ana/Videos/Concert 2026.mkv", "01:32:07", media);
}

QImage grabbedDialog(QWidget& dialog) {
    dialog.show();
    // Lets pending layout and paint events run before the grab.
    QApplication::processEvents();
    return dialog.grab().toImage();
}

} // namespace

QImage settingsDialogSheet(int profilePosition) {
    ConversionSettings settings;
    applyStartupDefaults(settings);
    // Comes after the defaults, which could otherwise overwrite what the profile sets.
    selectProfileAt(settings, profilePosition);
    SavedDialogChoices saved;
    CSettings dialog(settings, saved);
    return grabbedDialog(dialog);
}

QImage fileInformationSheet() {
    CFileInfomation dialog(sampleFileInfo());
    return grabbedDialog(dialog);
}

QImage aboutSheet() {
    CAbout dialog([](const QString&) {});
    return grabbedDialog(dialog);
}

// Returns 0 for a known name, even when the dialog is cancelled, and 2 for an unknown one.
int showDialog(const QString& name) {
    QTextStream out(stdout);
    if (name == QStringLiteral("settings-mp3") || name == QStringLiteral("settings-wma")) {
        ConversionSettings settings;
        applyStartupDefaults(settings);
        selectProfileAt(settings, name.endsWith(QStringLiteral("wma")) ? 1 : 0);
        SavedDialogChoices saved;
        CSettings dialog(settings, saved);
        const int result = dialog.exec();
        out << (result == QDialog::Accepted ? "accepted" : "cancelled") << ": "
            << QString::fromStdString(settings.audioCodecText) << " " << settings.audioBitRate
            << " " << settings.sampleRate << " " << settings.channels << "\n";
        return 0;
    }
    if (name == QStringLiteral("file-information")) {
        CFileInfomation dialog(sampleFileInfo());
        dialog.exec();
        return 0;
    }
    if (name == QStringLiteral("about")) {
        // Flushed at once so that the line appears while the dialog is still open.
        CAbout dialog([&out](const QString& page) { out << "open " << page << "\n" << Qt::flush; });
        dialog.exec();
        return 0;
    }
    return 2;
}
