#include "FileInfoProbe.h"

#include "AVConvert.h"
#include "CFileInfomation.h"

std::optional<FileInfoTexts> probeFileInfo(AVConvert& engine, const QString& path,
                                           const QString& lengthText) {
    engine.probePath = path.toStdString();
    if (engine.probe() < 0)
        return std::nullopt;
    ProbedMedia media;
    media.frameRateNum = engine.frameRateNum;
    media.frameRateDen = engine.frameRateDen;
    media.videoWidth = engine.videoWidth;
    media.videoHeight = engine.videoHeight;
    media.videoCodecId = engine.videoCodecId;
    media.audioCodecId = engine.audioCodecId;
    media.videoBitRate = engine.videoBitRate;
    media.audioBitRate = engine.audioBitRate;
    media.channels = engine.channels;
    media.sampleRate = engine.sampleRate;
    return makeFileInfoTexts(engine.probePath, lengthText.toStdString(), media);
}

bool showFileInformation(AVConvert& engine, const QString& path, const QString& lengthText,
                         QWidget* owner) {
    const std::optional<FileInfoTexts> texts = probeFileInfo(engine, path, lengthText);
    if (!texts)
        return false;
    fileInfoTexts() = *texts;
    CFileInfomation dialog(fileInfoTexts(), owner);
    dialog.exec();
    return true;
}
