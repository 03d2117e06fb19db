// SPDX-License-Identifier: GPL-3.0-or-later
#include "CFileInfomation.h"

#include "ControlIds.h"
#include "DialogLook.h"
#include "FileInfoDialogGeometry.h"
#include "FileLoudness.h"
#include "FixedSizeWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace G = FileInfoDialogGeometry;

namespace {

// The id names the control and also selects its rectangle, so it needs an entry in the geometry
// table.
QLineEdit* makeBox(QWidget* parent, int id) {
    auto* box = placeControl(new QLineEdit(parent), id, G::rectOf(id));
    box->setReadOnly(true);
    return box;
}

// The layouts' names the channel box shows, for the translations.
[[maybe_unused]] constexpr const char* kLayoutNames[] = {
    QT_TRANSLATE_NOOP("CFileInfomation", "1 Channel Mono"),
    QT_TRANSLATE_NOOP("CFileInfomation", "2 Channel stereo"),
    QT_TRANSLATE_NOOP("CFileInfomation", "6 Channel stereo")};

// The text is taken as UTF-8.
QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// One decimal, so -23.04 becomes "-23.0". A value that is not finite, as the level of complete
// silence in decibels, is written "-inf".
QString decibels(double value) {
    return std::isfinite(value) ? QString::number(value, 'f', 1) : QStringLiteral("-inf");
}

// The figures mean something only when measured is set, so that is tested first. The texts are
// translated in the dialog's context because this is a free function.
QString loudnessText(const Loudness& sound) {
    if (!sound.measured)
        return CFileInfomation::tr("unknown");
    return CFileInfomation::tr("%1 LUFS, range %2 LU, peak %3 dBTP")
        .arg(decibels(sound.integrated), decibels(sound.range), decibels(sound.truePeakDb()));
}

} // namespace

CFileInfomation::CFileInfomation(QWidget* parent) : CFileInfomation(fileInfoTexts(), parent) {}

CFileInfomation::CFileInfomation(const FileInfoTexts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("File Information"));
    FixedSizeWindow::apply(this, G::clientSize);
    applyDialogLook(this);
    // initDialog writes into the boxes and focuses OK, so the controls must exist first.
    createControls();
    initDialog(texts);
}

void CFileInfomation::createControls() {
    (new QGroupBox(tr("Video"), this))->setGeometry(G::videoGroup);
    (new QGroupBox(tr("Audio"), this))->setGeometry(G::audioGroup);
    for (const LabelRect& label : G::labels)
        (new QLabel(tr(label.text), this))->setGeometry(label.rect);

    fileNameBox = makeBox(this, 1075);
    lengthBox = makeBox(this, 1004);
    resolutionBox = makeBox(this, 1005);
    frameRateBox = makeBox(this, 1007);
    videoBitRateBox = makeBox(this, 1006);
    audioBitRateBox = makeBox(this, 1122);
    sampleRateBox = makeBox(this, 1123);
    channelBox = makeBox(this, 1124);
    // Labels are matched to the table by position: the direct children come back in the order they
    // were created, which is the order of G::labels. This must stay after the boxes, which
    // controlById looks up, and before the loudness label, which would be one label more than the
    // table has entries.
    const QList<QLabel*> labels = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setBuddy(controlById(this, G::labels[i].buddy));
    auto* loudnessLabel = new QLabel(tr("Loudness:"), this);
    loudnessLabel->setGeometry(G::loudnessLabel);
    loudnessBox = makeBox(this, 1125);
    loudnessLabel->setBuddy(loudnessBox);

    okButton = placeControl(new QPushButton(tr("OK"), this), 1106, G::rectOf(1106));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Fills the text members first and then copies them to the boxes. The loudness text is not set
// here, so its line stays empty until measureLoudness is called.
void CFileInfomation::initDialog(const FileInfoTexts& texts) {
    const FileInfoShown shown = formatFileInfo(texts);
    fileName = qText(shown.fileName);
    length = qText(shown.length);
    resolution = qText(shown.resolution);
    frameRate = qText(shown.frameRate);
    videoBitRate = qText(shown.videoBitRate);
    audioBitRate = qText(shown.audioBitRate);
    sampleRate = qText(shown.sampleRate);
    // A layout's name in the user's language; other counts are shown as numbers.
    channel = tr(shown.channel.c_str());
    updateData();
    // The keyboard starts on OK instead of in a read-only box.
    okButton->setFocus();
}

void CFileInfomation::updateData() {
    // Pairs each box with the member it shows. A new box needs an entry here, or its text never
    // appears.
    const std::pair<QLineEdit*, const QString*> bindings[] = {
        {fileNameBox, &fileName},         {lengthBox, &length},
        {resolutionBox, &resolution},     {frameRateBox, &frameRate},
        {videoBitRateBox, &videoBitRate}, {audioBitRateBox, &audioBitRate},
        {sampleRateBox, &sampleRate},     {channelBox, &channel},
        {loudnessBox, &loudness},
    };
    for (const auto& [box, text] : bindings) {
        box->setText(*text);
        // Long names show their beginning, not their end.
        box->setCursorPosition(0);
    }
}

void CFileInfomation::measureLoudness(const QString& path) {
    // Shown at once, since the figures come only when the thread has finished.
    loudness = tr("measuring...");
    updateData();
    // The thread gets its own copy of the path, so it does not depend on the caller's string.
    measuring.start([this, file = path.toStdString()](std::stop_token stop) {
        // The stop token is passed on so that the measuring itself can end early. A result that
        // arrives after a stop was requested is dropped below, as it may be incomplete.
        const Loudness sound = measureFileLoudness(file, stop);
        if (stop.stop_requested())
            return;
        // The figures are shown on the dialog's own thread; a dialog closed meanwhile
        // takes the call with it.
        QMetaObject::invokeMethod(
            this,
            [this, sound] {
                // The members and boxes are touched only here, on the dialog's thread, and never
                // from the worker, so they need no lock.
                loudness = loudnessText(sound);
                updateData();
            },
            Qt::QueuedConnection);
    });
}
