// SPDX-License-Identifier: GPL-3.0-or-later
#include "CPreviewPanel.h"

#include "CBitmapSlider.h"
#include "CControlButton.h"
#include "ControlIds.h"
#include "MainWindowGeometry.h"
#include "PlayerModule.h"
#include "PreviewBinding.h"

#include <QWidget>

#include <algorithm>

namespace {

bool panelOpened = false;

CControlButton* makeButton(QWidget* window, int id, int shape, const QString& name) {
    auto* button = new CControlButton(id, window);
    button->setGeometry(MainWindowGeometry::rectOf(id));
    button->SetShape(shape);
    button->SetImages(shape, shape, shape);
    button->setAccessibleName(name);
    return button;
}

CBitmapSlider* makeSlider(QWidget* window, int id, int channel, int marked, int maximum,
                          int position) {
    auto* slider = new CBitmapSlider(id, window);
    slider->move(MainWindowGeometry::rectOf(id).topLeft());
    slider->SetChannelImages(channel, marked);
    slider->SetThumbImages();
    slider->SetFocusFrame(false);
    slider->SetRange(0, maximum);
    slider->SetPos(position);
    slider->SetMargins(2, 2, 3, 0);
    return slider;
}

} // namespace

CPreviewPanel::CPreviewPanel(QWidget* window) : QObject(window) {
    createControls(window);
    transport = std::make_unique<PreviewTransport>(playButton, positionSlider, panelOpened);
    connectControls();
}

CPreviewPanel::~CPreviewPanel() {
    PreviewBinding::release(this);
}

bool CPreviewPanel::panelPreviewOpened() {
    return panelOpened;
}

void CPreviewPanel::createControls(QWidget* window) {
    playButton = makeButton(window, kPlayButton, 301, QStringLiteral("Play"));
    playButton->setEnabled(false);
    stopButton = makeButton(window, kStopButton, 303, QStringLiteral("Stop"));
    stopButton->setEnabled(false);
    stopButton->setToolTip(QStringLiteral("Stop"));
    makeButton(window, kVolumeIcon, 293, QStringLiteral("Check Volume"));

    // The background paints the screen; the area itself only repaints over it.
    pictureArea =
        placeControl(new QWidget(window), kPictureArea, MainWindowGeometry::rectOf(kPictureArea));

    positionSlider = makeSlider(window, kPositionSlider, 306, 307, 10000, 0);
    positionSlider->setEnabled(false);
    positionSlider->setAccessibleName(tr("Position"));
    volumeSlider = makeSlider(window, kVolumeSlider, 300, 299, 100000, 30000);
    volumeSlider->setAccessibleName(tr("Volume"));
}

// Message map.
void CPreviewPanel::connectControls() {
    connect(playButton, &CControlButton::clicked, this, &CPreviewPanel::PlayPause);
    connect(stopButton, &CControlButton::clicked, this, &CPreviewPanel::Stop);
    connect(positionSlider, &CBitmapSlider::moving, this, &CPreviewPanel::sliderMoving);
    connect(volumeSlider, &CBitmapSlider::moving, this, &CPreviewPanel::sliderMoving);
}

void CPreviewPanel::RebindToMainWindow() {
    PreviewBinding::bind(this, [this] { PreviewFinished(); });
    hasPicture = 0;
    mediaTypeExtra = 0;
    positionSlider->SetRange(0, 1000);
    positionSlider->SetPos(0);
    positionSlider->update();
    volume = kFullVolume;
    transport->loadOnPlay = true;
    transport->setPlayState(QStringLiteral("PLAY"));
}

void CPreviewPanel::TasksAdded() {
    changeFace(playButton, PreviewTransport::kPlayFace);
    changeFace(stopButton, 304);
}

void CPreviewPanel::Close() {
    transport->closed();
    PlayerModule::Close();
}

void CPreviewPanel::PreviewFinished() {
    if (transport->atEnd())
        Stop();
}

void CPreviewPanel::PlayPause() {
    transport->PlayPause([this] { Load(); });
}

void CPreviewPanel::SetTask(const QString& path) {
    task = path;
}

void CPreviewPanel::Load() {
    if (task.isEmpty())
        return;
    emit loadingTask();
    Stop();
    if (!transport->open(task))
        return;
    PlayerModule::GetMideaType(&hasPicture, &mediaTypeExtra);
    if (hasPicture)
        PlayerModule::GetFrameSize(&pictureWidth, &pictureHeight);
}

// Stop always closes the player, so the next Play loads the task chosen then.
void CPreviewPanel::Stop() {
    transport->loadOnPlay = true;
    if (!transport->stopPlayback())
        return;
    PlayerModule::Close();
    transport->closed();
    pictureArea->update();
    if (task.isEmpty())
        showIdleFaces();
}

// Nothing to play: both buttons disabled with their idle faces.
void CPreviewPanel::showIdleFaces() {
    playButton->setEnabled(false);
    playButton->SetImages(301, 301, 301);
    playButton->update();
    stopButton->setEnabled(false);
    stopButton->SetImages(303, 303, 303);
    stopButton->update();
}

void CPreviewPanel::sliderMoving(int controlId, int position) {
    if (controlId == kPositionSlider)
        transport->seek(position);
    else if (controlId == kVolumeSlider)
        SetVolume(position);
}

void CPreviewPanel::SetVolume(int position) {
    volume = std::min(position, kFullVolume);
    PlayerModule::SetVolume(volume);
    int answer = 0;
    PlayerModule::GetVolume(&answer);
}
