#include "DialogSheets.h"

#include "CAbout.h"
#include "CFileInfomation.h"
#include "CSettings.h"
#include "ConversionSettings.h"
#include "SavedDialogChoices.h"

#include <QApplication>

namespace {

QImage grabbedDialog(QWidget& dialog) {
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

} // namespace

QImage settingsDialogSheet(int profilePosition) {
    ConversionSettings settings;
    applyStartupDefaults(settings);
    selectProfileAt(settings, profilePosition);
    SavedDialogChoices saved;
    CSettings dialog(settings, saved);
    return grabbedDialog(dialog);
}

QImage fileInformationSheet() {
    ProbedMedia media;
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
    CFileInfomation dialog(
        makeFileInfoTexts("/home/ana/Videos/Concert 2026.mkv", "01:32:07", media));
    return grabbedDialog(dialog);
}

QImage aboutSheet() {
    CAbout dialog([](const QString&) {});
    return grabbedDialog(dialog);
}
