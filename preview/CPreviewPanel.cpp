#include "CPreviewPanel.h"

#include "CBitmapSlider.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "PlayerModule.h"
#include "PreviewBinding.h"
#include "app/MainWindowGeometry.h"

#include <QWidget>

#include <algorithm>

namespace {

const QString kPlay = QStringLiteral("PLAY");
const QString kPause = QStringLiteral("PAUSE");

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

CPreviewPanel::CPreviewPanel(QWidget* window, CCheckListCtrl* list) : QObject(window), list(list) {
    positionTimer.setInterval(100);
    pictureTimer.setInterval(67);
    createControls(window);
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
    playButton->setToolTip(QStringLiteral("Play"));
    stopButton = makeButton(window, kStopButton, 303, QStringLiteral("Stop"));
    stopButton->setEnabled(false);
    stopButton->setToolTip(QStringLiteral("Stop"));
    volumeIconButton = makeButton(window, kVolumeIcon, 293, QStringLiteral("Check Volume"));

    // The background paints the screen; the area itself only repaints over it.
    pictureArea = new QWidget(window);
    pictureArea->setProperty("controlId", kPictureArea);
    pictureArea->setGeometry(MainWindowGeometry::rectOf(kPictureArea));

    positionSlider = makeSlider(window, kPositionSlider, 306, 307, 10000, 0);
    positionSlider->setEnabled(false);
    volumeSlider = makeSlider(window, kVolumeSlider, 300, 299, 100000, 30000);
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
    loadOnPlayFlag = true;
    setPlayState(kPlay);
}

void CPreviewPanel::TasksAdded() {
    setPlayFace(302);
    setStopFace(304);
}

void CPreviewPanel::Close() {
    killTimers();
    fileOpen = false;
    PlayerModule::Close();
}

void CPreviewPanel::PreviewFinished() {
    if (!fileOpen)
        return;
    float position = 0;
    PlayerModule::GetPos(&position);
    if (position < 1.0f)
        return;
    Stop();
}

void CPreviewPanel::PlayPause() {
    if (playStateText == kPlay) {
        if (loadOnPlayFlag)
            Load();
        // A file that did not open starts nothing and keeps the Play face.
        if (!panelOpened || !fileOpen)
            return;
        startTimers();
        PlayerModule::Start();
        positionSlider->setEnabled(true);
        setPlayState(kPause);
        setPlayFace(310);
    } else {
        loadOnPlayFlag = false;
        if (!panelOpened || !fileOpen)
            return;
        startTimers();
        PlayerModule::Pause();
        setPlayState(kPlay);
        setPlayFace(302);
    }
}

void CPreviewPanel::Load() {
    // The last selected task in list order; finding it gives the list the keyboard focus.
    if (!list)
        return;
    const QList<int> selected = list->GetSelectedItems();
    if (selected.isEmpty())
        return;
    list->setFocus();
    Stop();
    // The player refuses a name longer than its 260-unit buffer rather than opening a
    // shortened one, which could name another file.
    const QString path = list->GetItemText(selected.last(), 0);
    PlayerModule::SetFileName(reinterpret_cast<const char16_t*>(path.utf16()));
    startTimers();
    if (PlayerModule::Open() == -1) {
        // Nothing to poll: a file that did not open starts nothing.
        killTimers();
        return;
    }
    fileOpen = true;
    PlayerModule::GetMideaType(&hasPicture, &mediaTypeExtra);
    if (hasPicture)
        PlayerModule::GetFrameSize(&pictureWidth, &pictureHeight);
    panelOpened = true;
}

void CPreviewPanel::Stop() {
    loadOnPlayFlag = true;
    if (!panelOpened)
        return;
    killTimers();
    PlayerModule::Stop();
    PlayerModule::Close();
    fileOpen = false;
    positionSlider->setEnabled(false);
    if (playStateText == kPause)
        setPlayState(kPlay);
    setPlayFace(302);
    positionSlider->SetPos(0);
    pictureArea->update();
    if (list && list->GetSelectedCount() == 0) {
        playButton->setEnabled(false);
        playButton->SetImages(301, 301, 301);
        playButton->update();
        stopButton->setEnabled(false);
        stopButton->SetImages(303, 303, 303);
        stopButton->update();
    }
}

void CPreviewPanel::sliderMoving(int controlId, int position) {
    if (controlId == kPositionSlider)
        Seek(position);
    else if (controlId == kVolumeSlider)
        SetVolume(position);
}

// A seek keeps the state the buttons show: a paused preview stays paused at the new place.
void CPreviewPanel::Seek(int position) {
    if (!panelOpened || !fileOpen)
        return;
    PlayerModule::Pause();
    PlayerModule::SetPos(float(position) / 1000.0f);
    if (playStateText == kPause)
        PlayerModule::Start();
}

void CPreviewPanel::SetVolume(int position) {
    volume = std::min(position, kFullVolume);
    PlayerModule::SetVolume(volume);
    int answer = 0;
    PlayerModule::GetVolume(&answer);
}

// The panel keeps both preview timers running while it plays, as the clip dialog does, but
// takes no action on them.
void CPreviewPanel::startTimers() {
    positionTimer.start();
    pictureTimer.start();
}

void CPreviewPanel::killTimers() {
    positionTimer.stop();
    pictureTimer.stop();
}

// A face change disables the button, sets the new images and enables it again.
void CPreviewPanel::setPlayFace(int face) {
    playButton->setEnabled(false);
    playButton->SetImages(face, face, face);
    playButton->setEnabled(true);
    playButton->update();
}

void CPreviewPanel::setStopFace(int face) {
    stopButton->setEnabled(false);
    stopButton->SetImages(face, face, face);
    stopButton->setEnabled(true);
    stopButton->update();
}

void CPreviewPanel::setPlayState(const QString& state) {
    playStateText = state;
    playButton->setToolTip(state == kPlay ? QStringLiteral("Play") : QStringLiteral("Pause"));
}
