// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipSheets.h"

#include "CBitmapSlider.h"
#include "CClipDialog.h"
#include "CClipPictureArea.h"
#include "ControlIds.h"
#include "PlayerModule.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Media made for the picture with the ffmpeg command; empty when it could not be made.
QString makeMedia(const QTemporaryDir& folder, const QString& name, const QStringList& arguments) {
    const QString path = folder.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-loglevel", "error", "-y"} +
                                               arguments + QStringList{path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

void click(QWidget* dialog, int id) {
    QWidget* w = controlById<QWidget>(dialog, id);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// Pauses (when playing), seeks by a click on the slider and lets the position settle.
void pauseAt(CClipDialog& dialog, int thousandths) {
    if (dialog.playState() == QLatin1String("PAUSE"))
        click(&dialog, CClipDialog::kPlayButton);
    auto* slider = controlById<CBitmapSlider>(&dialog, CClipDialog::kPositionSlider);
    const QPoint at(slider->pixelOfValue(thousandths), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    QTest::qWait(250);
}

QImage marked(const QString& path, const char* end, int seconds, bool withPicture) {
    if (path.isEmpty() || !PlayerModule::load())
        return {};
    CClipDialog dialog(
        ClipTask{path, QStringLiteral("00:00:00"), QString::fromLatin1(end), seconds}, nullptr);
    // As the window opens it: with the commands that add tasks.
    dialog.setAddPart([](const ClipPart&) {});
    dialog.show();
    CClipPictureArea* area = dialog.pictureArea();
    // A sheet without its picture is still drawn: the wait only gives the preview its time.
    (void)QTest::qWaitFor(
        [&] { return withPicture ? area->hasPicture() : area->isWaveformReady(); }, 10000);
    pauseAt(dialog, 240);
    click(&dialog, CClipDialog::kSetBeginButton);
    pauseAt(dialog, 710);
    click(&dialog, CClipDialog::kSetEndButton);
    if (withPicture) {
        click(&dialog, CClipDialog::kPlayButton);
        QTest::qWait(400);
    }
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    dialog.reject();
    return shot;
}

} // namespace

QImage clipDialogVideoSheet() {
    QTemporaryDir folder;
    const QString video = makeMedia(folder, QStringLiteral("concert.mkv"),
                                    {"-f", "lavfi", "-i", "testsrc2=s=320x180:r=25:d=20", "-f",
                                     "lavfi", "-i", "sine=frequency=330:duration=20", "-c:v",
                                     "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le"});
    return marked(video, "00:00:20", 20, true);
}

QImage clipDialogAudioSheet() {
    QTemporaryDir folder;
    // A short pause, then phrases of rising and falling loudness, like speech or a song.
    const QString sound = makeMedia(
        folder, QStringLiteral("interview.wav"),
        {"-f", "lavfi", "-i",
         "aevalsrc='gte(t,1.5)*(0.15+0.75*abs(sin(2*PI*0.11*t)))*(0.6+0.4*sin(2*PI*1.7*t))*"
         "sin(2*PI*220*t)+0.01*sin(2*PI*50*t)':s=22050:d=30"});
    return marked(sound, "00:00:30", 30, false);
}

QImage clipDialogSilencesSheet() {
    QTemporaryDir folder;
    // Four pieces of music with pauses between them, a little hiss throughout.
    const QString sound = makeMedia(
        folder, QStringLiteral("concert.wav"),
        {"-f", "lavfi", "-i",
         "aevalsrc='(between(t,1,9)+between(t,12,22)+between(t,25.5,33)+between(t,37,44))*"
         "(0.2+0.6*abs(sin(2*PI*0.23*t)))*(0.7+0.3*sin(2*PI*2.1*t))*sin(2*PI*196*t)"
         "+0.002*(2*random(0)-1)':s=22050:d=46"});
    if (sound.isEmpty() || !PlayerModule::load())
        return {};
    CClipDialog dialog(ClipTask{sound, QStringLiteral("00:00:00"), QStringLiteral("00:00:46"), 46},
                       nullptr);
    dialog.setAddPart([](const ClipPart&) {});
    dialog.show();
    CClipPictureArea* area = dialog.pictureArea();
    (void)QTest::qWaitFor([&] { return area->isWaveformReady(); }, 10000);
    pauseAt(dialog, 0);
    click(&dialog, CClipDialog::kFindSilencesButton);
    area->selectCut(1);
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    dialog.reject();
    return shot;
}
