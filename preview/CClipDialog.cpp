// SPDX-License-Identifier: GPL-3.0-or-later
#include "CClipDialog.h"

#include "CBitmapSlider.h"
#include "CClipPictureArea.h"
#include "CControlButton.h"
#include "CPreviewPanel.h"
#include "ClipDialogGeometry.h"
#include "ControlIds.h"
#include "FixedSizeWindow.h"
#include "OutputName.h"
#include "PlayerModule.h"
#include "PreviewBinding.h"
#include "SkinImage.h"
#include "SkinPalette.h"
#include "SkinText.h"
#include "TimeText.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

namespace G = ClipDialogGeometry;

// One flag for the whole process, not one per dialog: the constructor hands it to the transport
// and clipPreviewOpened reads it back. The dialog itself never writes it.
bool clipOpened = false;

// A negative count is written as 0, so callers may pass a difference of two times without checking
// its sign.
QString timeText(std::int64_t seconds) {
    return QString::fromStdString(timeTextFromSeconds(std::max<std::int64_t>(seconds, 0)));
}

std::int64_t secondsOf(const QString& text) {
    return secondsFromTimeText(text.toStdString());
}

} // namespace

// The order of the steps matters. The transport is built on the play button and the slider, so the
// controls come first; connectControls needs the transport's two timers; initialise sets the
// transport's play state and so comes last.
CClipDialog::CClipDialog(const ClipTask& task, CPreviewPanel* panel, QWidget* parent)
    : QDialog(parent), clip(task), panel(panel) {
    // Named after the file it clips, as several tasks may be clipped one after another.
    setWindowTitle(
        tr("Clip — %1").arg(QString::fromStdString(fileNameOf(clip.path.toStdString()))));
    setModal(true);
    FixedSizeWindow::apply(this, G::clientSize);
    createControls();
    transport = std::make_unique<PreviewTransport>(playButton, positionSlider, clipOpened);
    connectControls();
    initialise();
}

// A dialog that went through accept or reject has closed the player in leave, and left keeps that
// from being done twice. One destroyed without either still has to stop and close it here. The
// binding is released in both cases, because its callback holds a pointer to this dialog.
CClipDialog::~CClipDialog() {
    if (!left) {
        transport->closed();
        PlayerModule::Stop();
        PlayerModule::Close();
    }
    PreviewBinding::release(this);
}

bool CClipDialog::clipPreviewOpened() {
    return clipOpened;
}

void CClipDialog::createControls() {
    picture = new CClipPictureArea(kPictureArea, this);
    picture->setGeometry(G::rectOf(kPictureArea));

    positionSlider = new CBitmapSlider(kPositionSlider, this);
    positionSlider->setAccessibleName(tr("Position"));
    positionSlider->setAccessibleDescription(tr("Where the preview plays; move it to seek"));
    positionSlider->move(G::rectOf(kPositionSlider).topLeft());

    playButton = new CControlButton(kPlayButton, this);
    playButton->setGeometry(G::rectOf(kPlayButton));
    stopButton = new CControlButton(kStopButton, this);
    stopButton->setGeometry(G::rectOf(kStopButton));
    stopButton->setAccessibleName(tr("Stop"));
    stopButton->setAccessibleDescription(tr("Stop"));
    stopButton->setToolTip(tr("Stop"));

    // The literals are only marked for translation here; tr() in the loop below looks them up when
    // the dialog is built.
    const struct {
        int id;
        const char* text;
        const char* tip;
    } buttons[] = {{kSetBeginButton, QT_TR_NOOP("&Set Begin Time"), QT_TR_NOOP("Set Begin Time")},
                   {kSetEndButton, QT_TR_NOOP("&Set End Time"), QT_TR_NOOP("Set End Time")},
                   {kResetButton, QT_TR_NOOP("&Reset"), QT_TR_NOOP("Reset Time")},
                   {kAddPartButton, QT_TR_NOOP("&Add as new task"),
                    QT_TR_NOOP("Add the marked range as a new task of this file, below this one, "
                               "and mark the next range")},
                   {kFindSilencesButton, QT_TR_NOOP("&Find silences"),
                    QT_TR_NOOP("Find the silences of the marked range (below -50 dB for 2 s or "
                               "more) in the waveform and propose a cut in each")},
                   {kAddPartsButton, QT_TR_NOOP("Add &parts as tasks"),
                    QT_TR_NOOP("Add each part between the cuts as a new task of this file, "
                               "leaving the silences out")},
                   {kOkButton, QT_TR_NOOP("&OK"), QT_TR_NOOP("OK")},
                   {kCancelButton, QT_TR_NOOP("&Cancel"), QT_TR_NOOP("Cancel")}};
    for (const auto& b : buttons) {
        // The id is what connectControls, setAddPart and showCuts later find the button by.
        auto* button = placeControl(new QPushButton(tr(b.text), this), b.id, G::rectOf(b.id));
        button->setToolTip(tr(b.tip));
        // Enter presses OK wherever the focus is, never the focused mark button.
        button->setAutoDefault(false);
        button->setDefault(b.id == kOkButton);
    }

    // The zero time is a placeholder until showTask writes the task's own times at the first show.
    const auto makeText = [this](int id) {
        auto* text = placeControl(new QLabel(QStringLiteral("00:00:00"), this), id, G::rectOf(id));
        text->setAlignment(Qt::AlignCenter);
        return text;
    };
    beginText = makeText(kBeginText);
    endText = makeText(kEndText);
    cutText = makeText(kCutText);
    // Until silences are found, what the button beside it does.
    silenceText = placeControl(new QLabel(tr("Cuts at pauses of 2 s or more"), this), kSilenceText,
                               G::rectOf(kSilenceText));
    silenceText->setAlignment(Qt::AlignCenter);
    silenceText->setWordWrap(true);
    QFont small = silenceText->font();
    small.setPixelSize(11);
    silenceText->setFont(small);
}

// Message map.
void CClipDialog::connectControls() {
    const auto button = [this](int id) { return controlById<QPushButton>(this, id); };
    connect(playButton, &CControlButton::clicked, this, &CClipDialog::PlayPause);
    connect(stopButton, &CControlButton::clicked, this, &CClipDialog::Stop);
    connect(button(kSetBeginButton), &QPushButton::clicked, this, &CClipDialog::SetBeginTime);
    connect(button(kSetEndButton), &QPushButton::clicked, this, &CClipDialog::SetEndTime);
    connect(button(kResetButton), &QPushButton::clicked, this, &CClipDialog::ResetTime);
    connect(button(kAddPartButton), &QPushButton::clicked, this, &CClipDialog::AddAsNewTask);
    connect(button(kFindSilencesButton), &QPushButton::clicked, this, &CClipDialog::FindSilences);
    connect(button(kAddPartsButton), &QPushButton::clicked, this, &CClipDialog::AddParts);
    // These controls need someone to take the new tasks, so they stay hidden until setAddPart is
    // given a handler.
    for (int id : {kAddPartButton, kFindSilencesButton, kAddPartsButton})
        button(id)->hide();
    silenceText->hide();
    // The silences are found in the sound the waveform has read.
    button(kFindSilencesButton)->setEnabled(false);
    // showCuts enables this one as soon as the cuts leave at least one part.
    button(kAddPartsButton)->setEnabled(false);
    // Load starts a waveform only for a file without a picture, so the button stays disabled for
    // the others. A waveform that ends with no levels leaves it disabled too, as FindSilences
    // would have nothing to search.
    connect(picture, &CClipPictureArea::waveformReady, this, [this, button] {
        button(kFindSilencesButton)->setEnabled(!picture->waveform().levels.empty());
    });
    // The cuts can change in the picture area as well as through FindSilences; showCuts reads them
    // anew each time, so the text and the parts button follow.
    connect(picture, &CClipPictureArea::cutsChanged, this, &CClipDialog::showCuts);
    connect(button(kOkButton), &QPushButton::clicked, this, &CClipDialog::accept);
    connect(button(kCancelButton), &QPushButton::clicked, this, &CClipDialog::reject);
    connect(positionSlider, &CBitmapSlider::moving, this, &CClipDialog::sliderMoving);
    connect(positionSlider, &CBitmapSlider::steppedByKey, this, &CClipDialog::sliderMoving);
    connect(&transport->positionTimer, &QTimer::timeout, this, &CClipDialog::positionTick);
    connect(&transport->pictureTimer, &QTimer::timeout, this, &CClipDialog::pictureTick);
}

void CClipDialog::initialise() {
    playButton->SetShape(301);
    playButton->SetImages(302, 302, 302);
    stopButton->SetShape(303);
    stopButton->SetImages(304, 304, 304);

    positionSlider->SetChannelImages(314, 319);
    positionSlider->SetThumbImages();
    positionSlider->SetFocusFrame(false);
    positionSlider->SetRange(0, 10000);
    positionSlider->SetPos(0);
    positionSlider->SetMargins(2, 2, 3, 0);
    positionSlider->setEnabled(false);

    // The callback captures this dialog, so the binding must not outlive it: the destructor
    // releases it.
    PreviewBinding::bind(this, [this] { ClipFinished(); });

    hasPicture = 0;
    mediaTypeExtra = 0;
    pictureBuffer.clear();
    // Positions are thousandths of the length. positionTick, Seek and markOf have the 1000 written
    // into their sums, so this range can't be changed alone.
    positionSlider->SetRange(0, 1000);
    positionSlider->SetPos(0);

    transport->setPlayState(QStringLiteral("PLAY"));
    // Has the first PlayPause, made by showTask, open the file through Load.
    transport->loadOnPlay = true;
}

// Qt sends a show event again when a minimised window is restored. Without the shown flag,
// showTask would run again, toggling playback and replacing the times the user has set with those
// of the task.
void CClipDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown)
        return;
    shown = true;
    showTask();
}

// Decoded once: the preview area, drawn over it, repaints many times a second.
void CClipDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background.isNull())
        background = skinPixmap(311);
    painter.drawPixmap(rect(), background);
    // The boxes' titles, in the user's language.
    const struct {
        QRect box;
        QString title;
    } boxes[] = {{G::startTimeBox, tr("Start time")},
                 {G::endTimeBox, tr("End time")},
                 {G::cutTimeBox, tr("Cut time")}};
    for (const auto& b : boxes)
        drawSkinText(painter, QRect(b.box.left() + 12, b.box.top() + 5, b.box.width() - 24, 18),
                     Qt::AlignLeft | Qt::AlignVCenter, b.title, skinFont(11, QFont::Bold),
                     SkinPalette::softText);
}

// Playback starts at once; the texts and marks come from the task as given.
void CClipDialog::showTask() {
    PlayPause();
    // The cut time is worked out here instead of being taken from the task. With a begin of 60 s,
    // an end of 180 s and a task of 300 s it is 120 s, and the marks fall at 200 and 600. An end
    // before the begin gives a cut of 0.
    const std::int64_t b = secondsOf(clip.begin), e = secondsOf(clip.end), d = taskDuration();
    showTimes(clip.begin, clip.end, timeText(std::clamp<std::int64_t>(e - b, 0, d)));
    setMarks(markOf(b), markOf(e), 2);
}

void CClipDialog::PlayPause() {
    transport->PlayPause([this] { Load(); });
}

// Whatever was playing is stopped first. If the file does not open, the rest is skipped and no
// waveform is started.
void CClipDialog::Load() {
    Stop();
    const QString& path = clip.path;
    if (!transport->open(path))
        return;
    PlayerModule::GetMideaType(&hasPicture, &mediaTypeExtra);
    pictureBuffer.clear();
    if (hasPicture) {
        PlayerModule::GetFrameSize(&pictureWidth, &pictureHeight);
        // The buffer takes three elements for each pixel, so 640 by 480 needs 921600. The sides
        // are widened to size_t before they are multiplied, so that a large picture does not
        // overflow an int. A size that is not positive turns the file into one without a picture,
        // which then gets the waveform below.
        if (pictureWidth > 0 && pictureHeight > 0)
            pictureBuffer.resize(std::size_t(pictureWidth) * std::size_t(pictureHeight) * 3);
        else
            hasPicture = 0;
    }
    if (!hasPicture)
        picture->startWaveform(path);
}

// The player stays open: Play after a Stop starts the open file again (or loads it again
// while loadOnPlay is still set from the opening).
void CClipDialog::Stop() {
    // When the transport reports that there was nothing to stop, the picture and the play head are
    // left as they are.
    if (!transport->stopPlayback())
        return;
    picture->clearPicture();
    picture->setPlayHead(0);
}

// Runs from the player binding. The check keeps a call that comes while the transport is not at
// the end from stopping playback.
void CClipDialog::ClipFinished() {
    if (transport->atEnd())
        Stop();
}

void CClipDialog::positionTick() {
    float fraction = 0;
    double duration = 0;
    PlayerModule::GetPos(&fraction);
    PlayerModule::GetDuration(&duration);
    // Cut down to whole seconds: half of a 125 s file gives 62. SetBeginTime and SetEndTime take
    // their time from this field, so it is updated even while the user drags the thumb.
    second = int(double(fraction) * duration);
    // In a 300 s file one step is 0.3 s, so several ticks can give the same value; the slider is
    // then not repainted.
    const int value = int(fraction * 1000);
    // The thumb stays under the pointer while the user drags it.
    if (value != positionSlider->GetPos() && !positionSlider->isDragging()) {
        positionSlider->SetPos(value);
        positionSlider->update();
    }
    picture->setPlayHead(fraction);
}

// The size passed to the player must be the one Load sized the buffer for. Without a picture the
// buffer is empty and there is nowhere to write a frame.
void CClipDialog::pictureTick() {
    if (!hasPicture || pictureBuffer.empty())
        return;
    PlayerModule::GetFrame(pictureBuffer.data(), pictureWidth, pictureHeight);
    picture->showPicture(pictureBuffer.data(), pictureWidth, pictureHeight);
}

void CClipDialog::sliderMoving(int controlId, int position) {
    if (controlId == kPositionSlider)
        Seek(position);
}

// Sets second at once, without waiting for the next positionTick, so a mark set right after a seek
// gets the new place. Position 250 in a file of 120 s gives 30.
void CClipDialog::Seek(int position) {
    if (!transport->seek(position))
        return;
    const double fraction = position / 1000.0;
    double duration = 0;
    PlayerModule::GetDuration(&duration);
    second = int(fraction * duration);
    picture->setPlayHead(fraction);
}

// The player's length can exceed the task's whole seconds: the begin is kept within it.
void CClipDialog::SetBeginTime() {
    const std::int64_t d = taskDuration();
    const std::int64_t c = std::clamp<std::int64_t>(second, 0, d);
    setMarks(d > 0 ? positionSlider->GetPos() : 0, positionSlider->GetMarkEnd(), 1);
    // Setting a begin puts the end back to the task's full length: at 90 s of 300 s the texts show
    // 90, 300 and a cut of 210. An end set earlier has to be set again.
    setTexts(c, d, d - c);
}

void CClipDialog::SetEndTime() {
    const std::int64_t d = taskDuration();
    // The label is where the chosen begin is kept, so it is read back from its text.
    const std::int64_t b = std::clamp<std::int64_t>(secondsOf(beginText->text()), 0, d);
    const std::int64_t c = std::clamp<std::int64_t>(second, 0, d);
    const int mark = d > 0 ? positionSlider->GetPos() : 0;
    if (c > b) {
        setMarks(positionSlider->GetMarkBegin(), mark, 2);
        setTexts(b, c, c - b);
    } else {
        // The end was set before the begin: the two change places.
        const int former = positionSlider->GetMarkBegin();
        // The marks are ordered by their own values, as they are finer than the seconds. In a 100
        // s file one second spans ten steps, so when c equals b the new mark can lie on either
        // side of the former one.
        setMarks(std::min(mark, former), std::max(mark, former), 2);
        // With a begin of 100 s and the player at 40 s the texts become 40, 100 and a cut of 60.
        // Equal times also come here and give a cut of 0.
        setTexts(c, b, b - c);
    }
}

void CClipDialog::ResetTime() {
    const std::int64_t d = taskDuration();
    setMarks(0, 0, 0);
    setTexts(0, d, d);
}

void CClipDialog::setTexts(std::int64_t begin, std::int64_t end, std::int64_t cut) {
    showTimes(timeText(begin), timeText(end), timeText(cut));
}

// A screen reader reads each time with its box's title, which the skin paints.
void CClipDialog::showTimes(const QString& begin, const QString& end, const QString& cut) {
    const struct {
        QLabel* text;
        QString title;
        const QString& time;
    } times[] = {{beginText, tr("Start time"), begin},
                 {endText, tr("End time"), end},
                 {cutText, tr("Cut time"), cut}};
    for (const auto& t : times) {
        t.text->setText(t.time);
        t.text->setAccessibleName(tr("%1: %2").arg(t.title, t.time));
    }
}

// The callers use mode 0 for no marks, 1 when only the begin has been set and 2 for a full range.
// The picture area gets the marks as the slider holds them, with the slider's maximum to scale
// them by, so the two show the same range.
void CClipDialog::setMarks(int beginMark, int endMark, int mode) {
    positionSlider->SetMarkBegin(beginMark);
    positionSlider->SetMarkEnd(endMark);
    positionSlider->SetMarkMode(mode);
    positionSlider->update();
    picture->setRange(positionSlider->GetMarkBegin(), positionSlider->GetMarkEnd(), mode,
                      positionSlider->GetRangeMax());
}

// A task of 0 seconds keeps its marks at 0.
int CClipDialog::markOf(std::int64_t seconds) const {
    const std::int64_t d = taskDuration();
    if (d <= 0)
        return 0;
    // Multiplied before dividing, since whole-number division would lose the fraction: 45 s of 200
    // s gives 225, while 45 / 200 would be 0. Seconds past the end stay at 1000.
    return int(std::clamp<std::int64_t>(seconds * 1000 / d, 0, 1000));
}

std::int64_t CClipDialog::taskDuration() const {
    // Never negative, because callers use it as the upper bound of std::clamp with 0 as the lower,
    // and bounds in the wrong order are undefined behaviour.
    return std::max<std::int64_t>(clip.durationSeconds, 0);
}

// An empty handler hides the controls again.
void CClipDialog::setAddPart(PartHandler handler) {
    addPart = std::move(handler);
    for (int id : {kAddPartButton, kFindSilencesButton, kAddPartsButton})
        controlById<QPushButton>(this, id)->setVisible(static_cast<bool>(addPart));
    silenceText->setVisible(static_cast<bool>(addPart));
}

void CClipDialog::AddAsNewTask() {
    // The labels hold whole seconds only, so no exact times go with them; AddParts does pass exact
    // ones.
    if (addPart && !left)
        addPart({beginText->text(), endText->text(), std::nullopt, std::nullopt});
}

// The silences of the marked range, from the levels the waveform's pass gathered: each
// inner one becomes a cut on the waveform; the silence before and after the sound is left
// out of the parts.
void CClipDialog::FindSilences() {
    const SoundLevels& all = picture->waveform().levels;
    if (all.empty() || left)
        return;
    // The task's own marks stand for its exact range (a track's begins between two seconds).
    const bool ownRange = beginText->text() == clip.begin && endText->text() == clip.end;
    // A track that begins at 12.4 s shows 00:00:12, and the search starts at 12.4 while both texts
    // are still the task's own. Once either is changed, the whole seconds of the labels count.
    const double begin =
        ownRange && clip.exactBegin ? *clip.exactBegin : double(secondsOf(beginText->text()));
    const double end = ownRange && clip.exactBegin && clip.exactEnd
                           ? *clip.exactEnd
                           : double(secondsOf(endText->text()));
    // A range of the whole task ends at the end of the sound, past its last whole second.
    const bool toEnd =
        ownRange && clip.exactBegin ? !clip.exactEnd : secondsOf(endText->text()) >= taskDuration();
    SoundLevels range;
    range.blockSeconds = all.blockSeconds;
    // Gives the nearest block border: with blocks of 0.5 s, 12.4 s becomes block 25. The highest
    // result is one past the last block, so a time beyond the sound selects nothing instead of
    // reading outside the levels.
    const auto blockOf = [&](double seconds) {
        return std::clamp<std::size_t>(
            std::size_t(std::llround(std::max(seconds, 0.0) / all.blockSeconds)), 0, all.db.size());
    };
    const std::size_t first = blockOf(begin);
    // The end is kept from falling before the first block, as the copy below needs its iterators
    // in order. With toEnd the computed end is not used at all.
    const std::size_t last = toEnd ? all.db.size() : std::max(blockOf(end), first);
    // The copied levels count from index 0 again, so the start carries their place in the file.
    range.start = all.timeOf(first);
    range.db.assign(all.db.begin() + std::ptrdiff_t(first), all.db.begin() + std::ptrdiff_t(last));
    const SilenceSplit split = findSilences(range);
    std::vector<TimeStretch> cuts;
    // Cleared first, so a search that finds no sound leaves no parts from an earlier one.
    silenceWhole.reset();
    if (!split.parts.empty()) {
        // With parts at 3–40 s and 45–90 s and silences at 0–3, 40–45 and 90–95 s, the whole is
        // 3–90 s and only 40–45 s becomes a cut.
        silenceWhole = TimeStretch{split.parts.front().start, split.parts.back().end};
        for (const TimeStretch& silence : split.silences)
            if (silence.start > silenceWhole->start && silence.end < silenceWhole->end)
                cuts.push_back(silence);
    }
    picture->setCuts(std::move(cuts));
    // Comes after silenceWhole and the cuts are both set, as the text and the button depend on the
    // two together.
    showCuts();
}

std::vector<TimeStretch> CClipDialog::partsOfCuts() const {
    return silenceWhole ? partsBetween(*silenceWhole, picture->cuts()) : std::vector<TimeStretch>();
}

void CClipDialog::showCuts() {
    const std::vector<TimeStretch> parts = partsOfCuts();
    const int cuts = int(picture->cuts().size());
    QString text;
    if (!silenceWhole)
        text = tr("No sound above the silence");
    else if (cuts == 0)
        text = tr("No silence of 2 s or more: one part");
    else
        text = tr("Cuts: %1, parts: %2").arg(cuts).arg(parts.size());
    silenceText->setText(text);
    silenceText->setAccessibleName(text);
    // Goes by the parts, not the cuts: sound without an inner silence can still be added as one
    // part, without the silence around it.
    controlById<QPushButton>(this, kAddPartsButton)->setEnabled(!parts.empty());
}

// Each part below the task, in order, exact to the levels' blocks; the rows show its times
// in whole seconds.
void CClipDialog::AddParts() {
    if (!addPart || left)
        return;
    const std::vector<TimeStretch> parts = partsOfCuts();
    // The texts drop the fraction, so a part starting at 12.7 s reads 00:00:12 while the exact
    // 12.7 goes along with it.
    for (const TimeStretch& part : parts)
        addPart({timeText(std::int64_t(part.start)), timeText(std::int64_t(part.end)), part.start,
                 part.end});
    silenceText->setText(tr("Parts added as tasks: %1").arg(parts.size()));
}

void CClipDialog::accept() {
    if (left)
        return;
    // The result is stored in clip before leave, which ends the dialog.
    clip.begin = beginText->text();
    clip.end = endText->text();
    leave(true);
}

// Qt also calls this for Escape and for the window's close button, so those ways out close the
// player through leave as well.
void CClipDialog::reject() {
    if (!left)
        leave(false);
}

void CClipDialog::leave(bool store) {
    // Set before anything else, so that accept, reject and the task buttons do nothing from here
    // on and the destructor does not close the player again.
    left = true;
    Stop();
    PlayerModule::Close();
    transport->closed();
    if (panel)
        panel->RebindToMainWindow();
    else
        PreviewBinding::release(this);
    // The base class is named on purpose: a plain accept() would call the override above, which
    // returns at once because left is set, and the dialog would stay open.
    if (store)
        QDialog::accept();
    else
        QDialog::reject();
}
