#include "FileInfoProbe.h"

#include "AVConvert.h"
#include "CFileInfomation.h"

std::optional<FileInfoTexts> probeFileInfo(AVConvert& engine, const QString& path,
                                           const QString& lengthText) {
    engine.probePath = path.toStdString();
    if (engine.probe() < 0)
        return std::nullopt;
    ProbedMedia media;
    media.frameRateNum = engine.mediaInfo.frameRateNum;
    media.frameRateDen = engine.mediaInfo.frameRateDen;
    media.videoWidth = engine.mediaInfo.videoWidth;
    media.videoHeight = engine.mediaInfo.videoHeight;
    media.videoCodecId = engine.mediaInfo.videoCodecId;
    media.audioCodecId = engine.mediaInfo.audioCodecId;
    media.videoBitRate = engine.mediaInfo.videoBitRate;
    media.audioBitRate = engine.mediaInfo.audioBitRate;
    media.channels = engine.mediaInfo.channels;
    media.sampleRate = engine.mediaInfo.sampleRate;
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
