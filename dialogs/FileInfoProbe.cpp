// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileInfoProbe.h"

#include "AVConvert.h"
#include "CFileInfomation.h"

// Runs the engine's probe on a path and turns the media information it leaves in the engine into
// texts for the dialog. The probe first waits for a running worker, so either function can block
// until a run ends.
std::optional<FileInfoTexts> probeFileInfo(AVConvert& engine, const QString& path,
                                           const QString& lengthText) {
    engine.probePath = path.toStdString();
    if (engine.probe() < 0)
        return std::nullopt;
    return makeFileInfoTexts(engine.probePath, lengthText.toStdString(),
                             probedMediaOf(engine.mediaInfo));
}

bool showFileInformation(AVConvert& engine, const QString& path, const QString& lengthText,
                         QWidget* owner) {
    const std::optional<FileInfoTexts> texts = probeFileInfo(engine, path, lengthText);
    if (!texts)
        return false;
    // Replaced only after a successful probe, so a failed one leaves the earlier texts standing.
    fileInfoTexts() = *texts;
    CFileInfomation dialog(fileInfoTexts(), owner);
    dialog.measureLoudness(path);
    dialog.exec();
    return true;
}
