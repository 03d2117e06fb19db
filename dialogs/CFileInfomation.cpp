// SPDX-License-Identifier: GPL-3.0-or-later
#include "CFileInfomation.h"

#include "ControlIds.h"
#include "DialogLook.h"
#include "FileInfoDialogGeometry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace G = FileInfoDialogGeometry;

namespace {

QLineEdit* makeBox(QWidget* parent, int id) {
    auto* box = placeControl(new QLineEdit(parent), id, G::rectOf(id));
    box->setReadOnly(true);
    return box;
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CFileInfomation::CFileInfomation(QWidget* parent) : CFileInfomation(fileInfoTexts(), parent) {}

CFileInfomation::CFileInfomation(const FileInfoTexts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("File Information"));
    setFixedSize(G::clientSize);
    applyDialogLook(this);
    createControls();
    initDialog(texts);
}

void CFileInfomation::createControls() {
    (new QGroupBox(QStringLiteral("Video"), this))->setGeometry(G::videoGroup);
    (new QGroupBox(QStringLiteral("Audio"), this))->setGeometry(G::audioGroup);
    for (const LabelRect& label : G::labels)
        (new QLabel(QString::fromLatin1(label.text), this))->setGeometry(label.rect);

    fileNameBox = makeBox(this, 1075);
    lengthBox = makeBox(this, 1004);
    resolutionBox = makeBox(this, 1005);
    frameRateBox = makeBox(this, 1007);
    videoBitRateBox = makeBox(this, 1006);
    audioBitRateBox = makeBox(this, 1122);
    sampleRateBox = makeBox(this, 1123);
    channelBox = makeBox(this, 1124);

    okButton = placeControl(new QPushButton(QStringLiteral("OK"), this), 1106, G::rectOf(1106));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void CFileInfomation::initDialog(const FileInfoTexts& texts) {
    const FileInfoShown shown = formatFileInfo(texts);
    fileName = qText(shown.fileName);
    length = qText(shown.length);
    resolution = qText(shown.resolution);
    frameRate = qText(shown.frameRate);
    videoBitRate = qText(shown.videoBitRate);
    audioBitRate = qText(shown.audioBitRate);
    sampleRate = qText(shown.sampleRate);
    channel = qText(shown.channel);
    updateData();
    okButton->setFocus();
}

void CFileInfomation::updateData() {
    const std::pair<QLineEdit*, const QString*> bindings[] = {
        {fileNameBox, &fileName},         {lengthBox, &length},
        {resolutionBox, &resolution},     {frameRateBox, &frameRate},
        {videoBitRateBox, &videoBitRate}, {audioBitRateBox, &audioBitRate},
        {sampleRateBox, &sampleRate},     {channelBox, &channel},
    };
    for (const auto& [box, text] : bindings) {
        box->setText(*text);
        // Long names show their beginning, not their end.
        box->setCursorPosition(0);
    }
}
