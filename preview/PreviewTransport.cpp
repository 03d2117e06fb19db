// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewTransport.h"

#include "CBitmapSlider.h"
#include "CControlButton.h"
#include "PlayerModule.h"

#include <QCoreApplication>

namespace {

// Drives the player for a preview window and keeps button, slider and timers in step with it. The
// state names what the next click does, so "PAUSE" means the preview is playing. A window passes
// its own load function to PlayPause; that is expected to call open, whose result decides whether
// playback starts. After closing the player the window must call closed(), or the file still
// counts as open.
const QString kPlay = QStringLiteral("PLAY");
const QString kPause = QStringLiteral("PAUSE");

} // namespace

void changeFace(CControlButton* button, int face) {
    button->setEnabled(false);
    button->SetImages(face, face, face);
    button->setEnabled(true);
    button->update();
}

PreviewTransport::PreviewTransport(CControlButton* playButton, CBitmapSlider* positionSlider,
                                   bool& opened)
    : playButton(playButton), positionSlider(positionSlider), kindOpened(opened) {
    positionTimer.setInterval(100);
    // About 15 pictures a second, against 10 position updates.
    pictureTimer.setInterval(67);
    setPlayState(kPlay);
}

void PreviewTransport::PlayPause(const std::function<void()>& load) {
    if (state == kPlay) {
        if (loadOnPlay)
            load();
        // Checked after load, which may have failed to open the file.
        if (!kindOpened || !isOpen)
            return;
        startTimers();
        PlayerModule::Start();
        positionSlider->setEnabled(true);
        setPlayState(kPause);
        changeFace(playButton, kPauseFace);
    } else {
        // The next Play then resumes this file instead of loading again.
        loadOnPlay = false;
        if (!kindOpened || !isOpen)
            return;
        startTimers();
        PlayerModule::Pause();
        setPlayState(kPlay);
        changeFace(playButton, kPlayFace);
    }
}

bool PreviewTransport::open(const QString& path) {
    // utf16() points into the string's own zero-terminated data, so the pointer is good only while
    // `path` is unchanged.
    PlayerModule::SetFileName(reinterpret_cast<const char16_t*>(path.utf16()));
    startTimers();
    isOpen = PlayerModule::Open() != -1;
    if (!isOpen) {
        // Nothing to poll: a file that did not open starts nothing.
        killTimers();
        return false;
    }
    kindOpened = true;
    return true;
}

bool PreviewTransport::stopPlayback() {
    if (!kindOpened)
        return false;
    killTimers();
    PlayerModule::Stop();
    positionSlider->setEnabled(false);
    if (state == kPause)
        setPlayState(kPlay);
    changeFace(playButton, kPlayFace);
    positionSlider->SetPos(0);
    return true;
}

bool PreviewTransport::seek(int position) {
    if (!kindOpened || !isOpen)
        return false;
    PlayerModule::Pause();
    PlayerModule::SetPos(float(position) / 1000.0f);
    // The pause above leaves the state untouched, so it still tells whether playback was running.
    if (playing())
        PlayerModule::Start();
    return true;
}

bool PreviewTransport::atEnd() const {
    if (!isOpen)
        return false;
    float position = 0;
    PlayerModule::GetPos(&position);
    // Position is a fraction of the length, so 1 is the end.
    return position >= 1.0f;
}

void PreviewTransport::closed() {
    killTimers();
    isOpen = false;
}

// The button's tooltip, and what a screen reader calls it, name what it does now.
void PreviewTransport::setPlayState(const QString& newState) {
    state = newState;
    const QString tip = state == kPlay ? QCoreApplication::translate("PreviewTransport", "Play")
                                       : QCoreApplication::translate("PreviewTransport", "Pause");
    playButton->setToolTip(tip);
    playButton->setAccessibleName(tip);
    playButton->setAccessibleDescription(tip);
}

bool PreviewTransport::playing() const {
    return state == kPause;
}

void PreviewTransport::startTimers() {
    positionTimer.start();
    pictureTimer.start();
}

void PreviewTransport::killTimers() {
    positionTimer.stop();
    pictureTimer.stop();
}
