// SPDX-License-Identifier: GPL-3.0-or-later
#include "CPreviewPanel.h"

#include "CBitmapSlider.h"
#include "CClipPictureArea.h"
#include "CControlButton.h"
#include "ControlIds.h"
#include "MainWindowGeometry.h"
#include "PlayerModule.h"
#include "PreviewBinding.h"
#include "TimeText.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// File-level, so every panel of the run shares it; the constructor hands it to the transport.
bool panelOpened = false;

// Whole seconds of a player's figure: the length it reports may fall a hair short of the
// whole second the file lasts, so it is rounded; a position is counted down.
QString timeTextOf(double seconds, bool rounded) {
    // NaN, infinity and negative figures count as zero; converting a non-finite double to an
    // integer would be undefined.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // A length of 179.97 becomes 180, while a position of 59.9 stays 59, so a second shows only
    // once it has been reached.
    const auto whole = static_cast<std::int64_t>(rounded ? std::round(seconds) : seconds);
    return QString::fromStdString(timeTextFromSeconds(whole));
}

CControlButton* makeButton(QWidget* window, int id, int shape, const QString& name) {
    auto* button = new CControlButton(id, window);
    button->setGeometry(MainWindowGeometry::rectOf(id));
    button->SetShape(shape);
    button->SetImages(shape, shape, shape);
    button->setAccessibleName(name);
    button->setAccessibleDescription(name);
    return button;
}

// Only the top-left corner is taken from the geometry table; no size is set here.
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

// The order matters: the transport is built from the Play button and position slider, and
// connectControls() reaches into the transport for its timers.
CPreviewPanel::CPreviewPanel(QWidget* window) : QObject(window) {
    createControls(window);
    transport = std::make_unique<PreviewTransport>(playButton, positionSlider, panelOpened);
    connectControls();
}

// The callback bound in RebindToMainWindow() captures this panel, so the binding is released
// before the panel goes.
CPreviewPanel::~CPreviewPanel() {
    PreviewBinding::release(this);
}

bool CPreviewPanel::panelPreviewOpened() {
    return panelOpened;
}

void CPreviewPanel::createControls(QWidget* window) {
    playButton = makeButton(window, kPlayButton, 301, tr("Play"));
    playButton->setEnabled(false);
    stopButton = makeButton(window, kStopButton, 303, tr("Stop"));
    stopButton->setEnabled(false);
    stopButton->setToolTip(tr("Stop"));
    makeButton(window, kVolumeIcon, 293, tr("Check Volume"));

    // The background paints the screen; the area draws a video's pictures over it.
    pictureArea = placeControl(new CClipPictureArea(kPictureArea, window), kPictureArea,
                               MainWindowGeometry::rectOf(kPictureArea));
    timeText = placeControl(new QLabel(window), kTimeText, MainWindowGeometry::rectOf(kTimeText));
    timeText->setAlignment(Qt::AlignCenter);
    timeText->setAccessibleName(tr("Playing time"));

    // The range of 10000 holds only until RebindToMainWindow() sets 1000; from then on positions
    // are thousandths of the length.
    positionSlider = makeSlider(window, kPositionSlider, 306, 307, 10000, 0);
    positionSlider->setEnabled(false);
    positionSlider->setAccessibleName(tr("Position"));
    positionSlider->setAccessibleDescription(tr("Where the preview plays; move it to seek"));
    volumeSlider = makeSlider(window, kVolumeSlider, 300, 299, 100000, 30000);
    volumeSlider->setAccessibleName(tr("Volume"));
    volumeSlider->setAccessibleDescription(tr("The preview's volume"));
}

// Message map.
void CPreviewPanel::connectControls() {
    connect(playButton, &CControlButton::clicked, this, &CPreviewPanel::PlayPause);
    connect(stopButton, &CControlButton::clicked, this, &CPreviewPanel::Stop);
    connect(positionSlider, &CBitmapSlider::moving, this, &CPreviewPanel::sliderMoving);
    connect(volumeSlider, &CBitmapSlider::moving, this, &CPreviewPanel::sliderMoving);
    // Steps by key take the same path as drags; sliderMoving() tells the two sliders apart by
    // control id.
    connect(positionSlider, &CBitmapSlider::steppedByKey, this, &CPreviewPanel::sliderMoving);
    connect(volumeSlider, &CBitmapSlider::steppedByKey, this, &CPreviewPanel::sliderMoving);
    connect(&transport->positionTimer, &QTimer::timeout, this, &CPreviewPanel::positionTick);
    connect(&transport->pictureTimer, &QTimer::timeout, this, &CPreviewPanel::pictureTick);
}

// Takes the player's finished callback and puts the panel in its unloaded state. The range is set
// before showPosition(), which works in thousandths, and loadOnPlay makes the next Play load the
// task.
void CPreviewPanel::RebindToMainWindow() {
    PreviewBinding::bind(this, [this] { PreviewFinished(); });
    hasPicture = 0;
    mediaTypeExtra = 0;
    positionSlider->SetRange(0, 1000);
    // The played part, from the start to the thumb, in the accent colour.
    positionSlider->SetMarkBegin(0);
    // With the begin mark fixed at 0, showPosition() only has to move the end mark along with the
    // thumb.
    positionSlider->SetMarkMode(2);
    showPosition(0);
    timeText->clear();
    volume = kFullVolume;
    transport->loadOnPlay = true;
    transport->setPlayState(QStringLiteral("PLAY"));
}

void CPreviewPanel::TasksAdded() {
    changeFace(playButton, PreviewTransport::kPlayFace);
    changeFace(stopButton, 304);
}

// The task is emptied first so that Stop() finds nothing to play. Stop() returns early when there
// is no playback to stop, hence the separate call for the idle faces.
void CPreviewPanel::TasksCleared() {
    task.clear();
    Stop();
    showIdleFaces();
}

// Unlike Stop(), this closes unconditionally and leaves the slider, text and picture as they are.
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

// Only remembers the path; a file already open plays on until Stop() or the next Load().
void CPreviewPanel::SetTask(const QString& path) {
    task = path;
}

void CPreviewPanel::Load() {
    if (task.isEmpty())
        return;
    // The task is read again after this signal, so a directly connected slot that calls SetTask()
    // decides what is opened.
    emit loadingTask();
    Stop();
    if (!transport->open(task))
        return;
    // The buffer is emptied for every file, so a sound file after a video leaves it empty and
    // pictureTick() does nothing. A picture takes three bytes a pixel: 640 x 480 needs 921600.
    // Widening before multiplying keeps large sizes from overflowing int.
    PlayerModule::GetMideaType(&hasPicture, &mediaTypeExtra);
    pictureBuffer.clear();
    if (hasPicture) {
        PlayerModule::GetFrameSize(&pictureWidth, &pictureHeight);
        if (pictureWidth > 0 && pictureHeight > 0)
            pictureBuffer.resize(std::size_t(pictureWidth) * std::size_t(pictureHeight) * 3);
    }
    // The file is open now, so this also writes the time text, with the new length.
    showPosition(0);
}

// Stop always closes the player, so the next Play loads the task chosen then.
void CPreviewPanel::Stop() {
    // Set before the early return, so the next Play loads even when there was nothing to stop.
    transport->loadOnPlay = true;
    if (!transport->stopPlayback())
        return;
    PlayerModule::Close();
    transport->closed();
    pictureArea->clearPicture();
    showPosition(0);
    // showPosition() leaves the text alone when no file is open, so the old time has to be cleared
    // here.
    timeText->clear();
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
    if (controlId == kPositionSlider) {
        // An accepted seek is shown at once instead of at the next tick; a refused one leaves the
        // mark and time text alone.
        if (transport->seek(position))
            showPosition(position);
    } else if (controlId == kVolumeSlider)
        SetVolume(position);
}

void CPreviewPanel::SetVolume(int position) {
    // The slider runs to 100000 but the level stops at 65535: 30000 passes unchanged, 80000
    // becomes 65535.
    volume = std::min(position, kFullVolume);
    PlayerModule::SetVolume(volume);
    int answer = 0;
    PlayerModule::GetVolume(&answer);
}

void CPreviewPanel::positionTick() {
    float fraction = 0;
    PlayerModule::GetPos(&fraction);
    // The thumb stays under the pointer while the user drags it.
    if (!positionSlider->isDragging())
        showPosition(int(std::clamp(fraction, 0.0f, 1.0f) * 1000));
}

void CPreviewPanel::pictureTick() {
    if (!hasPicture || pictureBuffer.empty())
        return;
    // Width and height must be the ones Load() sized the buffer for. showPicture() keeps a
    // mirrored copy, so the next tick may overwrite the buffer.
    PlayerModule::GetFrame(pictureBuffer.data(), pictureWidth, pictureHeight);
    pictureArea->showPicture(pictureBuffer.data(), pictureWidth, pictureHeight);
}

void CPreviewPanel::showPosition(int value) {
    // During a drag the thumb can already stand at the value while the mark lags behind, so both
    // are compared.
    if (value != positionSlider->GetPos() || value != positionSlider->GetMarkEnd()) {
        positionSlider->SetPos(value);
        // The mark is read back from the slider, so it ends exactly at the thumb whatever position
        // the slider took.
        positionSlider->SetMarkEnd(positionSlider->GetPos());
        positionSlider->update();
    }
    if (!transport->fileOpen())
        return;
    double length = 0;
    // At thumb 250 of a 200-second file the position is 200 * 250 / 1000 = 50 seconds.
    PlayerModule::GetDuration(&length);
    const QString text = tr("%1 / %2").arg(
        timeTextOf(length * positionSlider->GetPos() / 1000.0, false), timeTextOf(length, true));
    // Many ticks fall within the same second; the label is touched only when its text changes.
    if (text != timeText->text())
        timeText->setText(text);
}
