// SPDX-License-Identifier: GPL-3.0-or-later
#include "CLoudness.h"

#include "ControlIds.h"
#include "DialogLook.h"
#include "FixedSizeWindow.h"
#include "IniFile.h"
#include "LoudnessSettings.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The normalisation list: off, the two usual targets, a value of the user's.
constexpr double kPortableLufs = -16;
// Both targets are whole numbers, which a double holds exactly, so they can be compared with ==
// when the dialog opens.
constexpr double kBroadcastLufs = -23;
// The values are the list's indexes, so their order must match the items added in createControls.
enum NormaliseItem { kOff, kPortable, kBroadcast, kValue };

// Returns the widget's own type, so the result can be stored in a typed member without a cast.
template <class Widget> Widget* placed(Widget* widget, int id, int x, int y, int w, int h) {
    return placeControl(widget, id, QRect(x, y, w, h));
}

} // namespace

// The controls are filled from the options here, and the options are written only in accept(), so
// Cancel leaves them as they were.
CLoudness::CLoudness(LoudnessOptions& options, QString settingsFile, bool soundCopied,
                     QWidget* parent)
    : QDialog(parent), options(options), settingsFile(std::move(settingsFile)) {
    setWindowTitle(tr("Loudness"));
    FixedSizeWindow::apply(this, QSize(392, 178));
    applyDialogLook(this);
    createControls();

    // Album gain is shown only when tags are on: with replayGain off the list says Off whatever
    // the album rule is.
    replayGainList->setCurrentIndex(!options.replayGain                    ? 0
                                    : options.album == AlbumRule::AllTasks ? 2
                                                                           : 1);
    // Selects the item from the stored target: -23 gives the broadcast item, -18.5 gives "Another
    // value", and with normalising off the item is Off whatever the target.
    int item = kOff;
    if (options.normalise)
        item = options.targetLufs == kPortableLufs    ? kPortable
               : options.targetLufs == kBroadcastLufs ? kBroadcast
                                                      : kValue;
    normaliseList->setCurrentIndex(item);
    // With normalising off the box starts at -16 instead of showing the stored target.
    targetBox->setValue(options.normalise ? options.targetLufs : kPortableLufs);
    // Called directly because setting the index the list already has emits no signal: with Off,
    // index 0, the box would otherwise stay enabled.
    normaliseChoice();
    // Must come after normaliseChoice, which could enable the value box again.
    if (soundCopied) {
        normaliseList->setEnabled(false);
        targetBox->setEnabled(false);
        normaliseList->setToolTip(
            tr("The original sound is copied as it is, so it cannot be normalised."));
    }
}

void CLoudness::createControls() {
    auto* replayGainLabel = new QLabel(tr("ReplayGain tags:"), this);
    replayGainLabel->setGeometry(16, 17, 104, 22);
    replayGainList = placed(new QComboBox(this), 1141, 124, 14, 256, 26);
    replayGainLabel->setBuddy(replayGainList);
    replayGainList->addItems({tr("Off"), tr("Track gain"),
                              tr("Track and album gain (all checked files are one album)")});

    auto* normaliseLabel = new QLabel(tr("Normalise to:"), this);
    normaliseLabel->setGeometry(16, 53, 104, 22);
    normaliseList = placed(new QComboBox(this), 1142, 124, 50, 150, 26);
    normaliseLabel->setBuddy(normaliseList);
    // Filled before the signal is connected: the first item moves the index from -1 to 0, and
    // normaliseChoice would then run before targetBox exists.
    normaliseList->addItems(
        {tr("Off"), tr("-16 LUFS (portable)"), tr("-23 LUFS (broadcast)"), tr("Another value")});
    targetBox = placed(new QDoubleSpinBox(this), 1143, 280, 50, 100, 26);
    // The range must be set before any value: a spin box starts with a minimum of 0 and would turn
    // a negative target into 0.
    targetBox->setRange(-70, 0);
    targetBox->setDecimals(1);
    targetBox->setSingleStep(0.5);
    targetBox->setSuffix(tr(" LUFS"));
    targetBox->setAccessibleName(tr("Target loudness"));
    auto* ceiling = new QLabel(tr("Peaks stay at or below -1 dBTP; tags are written against "
                                  "-18 LUFS."),
                               this);
    ceiling->setWordWrap(true);
    ceiling->setGeometry(16, 84, 364, 44);

    okButton = placed(new QPushButton(tr("OK"), this), 1, 192, 138, 92, 28);
    okButton->setDefault(true);
    cancelButton = placed(new QPushButton(tr("Cancel"), this), 2, 288, 138, 92, 28);

    // The dialog's message map.
    connect(normaliseList, &QComboBox::currentIndexChanged, this, &CLoudness::normaliseChoice);
    connect(okButton, &QPushButton::clicked, this, &CLoudness::accept);
    connect(cancelButton, &QPushButton::clicked, this, &CLoudness::reject);
}

// The value box serves the "Another value" item only.
void CLoudness::normaliseChoice() {
    targetBox->setEnabled(normaliseList->currentIndex() == kValue);
}

void CLoudness::accept() {
    options.replayGain = replayGainList->currentIndex() > 0;
    // Only the third item asks for album gain; the other two reset the rule to None.
    options.album = replayGainList->currentIndex() == 2 ? AlbumRule::AllTasks : AlbumRule::None;
    // A disabled list gives -1, which matches no item below, so the stored normalising choice and
    // target survive when the sound is copied.
    const int item = normaliseList->isEnabled() ? normaliseList->currentIndex() : -1;
    if (item >= 0)
        options.normalise = item != kOff;
    // Off changes no target, so the stored one stays in the options. Index 2, for example, turns
    // normalising on and sets -23.
    if (item == kPortable)
        options.targetLufs = kPortableLufs;
    else if (item == kBroadcast)
        options.targetLufs = kBroadcastLufs;
    else if (item == kValue)
        options.targetLufs = targetBox->value();
    // Without a settings file the choice is kept in the options only and nothing is written to
    // disk.
    if (!settingsFile.isEmpty())
        writeLoudnessSettings(IniFile(settingsFile.toStdString()), options);
    QDialog::accept();
}
