// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSettings.h"

#include "CLoudness.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "DialogLook.h"
#include "EncodingSettings.h"
#include "FixedSizeWindow.h"
#include "IniFile.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"
#include "SettingsDialogGeometry.h"
#include "SettingsLists.h"
#include "SurfaceDrag.h"
#include "TrackSettings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <span>
#include <string_view>
#include <tuple>

namespace G = SettingsDialogGeometry;

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string stdText(const QString& text) {
    return text.toStdString();
}

// List items made of words; the others are numbers, units and codec names, shown as they
// are. An item shows translated and keeps its own text as its data: the settings hold and
// the rules read that text.
constexpr const char* kWordItems[] = {
    QT_TRANSLATE_NOOP("CSettings", "Same as source"),
    QT_TRANSLATE_NOOP("CSettings", "1 Channel Mono"),
    QT_TRANSLATE_NOOP("CSettings", "2 Channel Stereo"),
    QT_TRANSLATE_NOOP("CSettings", "5.1 Channel"),
    QT_TRANSLATE_NOOP("CSettings", "FLAC as source"),
};

QString shownText(const QString& item) {
    for (const char* words : kWordItems)
        if (item == QLatin1String(words))
            return CSettings::tr(words);
    return item;
}

void fillList(QComboBox* list, std::span<const std::string_view> items) {
    list->clear();
    for (std::string_view item : items) {
        const QString text = qText(item);
        list->addItem(shownText(text), text);
    }
}

QString itemValue(const QComboBox* list, int index) {
    return list->itemData(index).toString();
}

// The first item that begins with `text`, ignoring case; -1 for none (and for an empty
// text, which names no choice).
int itemBeginningWith(const QComboBox* list, const QString& text) {
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < list->count(); ++i)
        if (itemValue(list, i).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

void loadList(QComboBox* list, const QString& text) {
    list->setCurrentIndex(itemBeginningWith(list, text));
}

QString storeList(const QComboBox* list) {
    return list->currentIndex() < 0 ? QString() : itemValue(list, list->currentIndex());
}

// Refills `list` with `items` and selects `wanted` where the new items have it, else the
// item at `fallback`.
void refillKeeping(QComboBox* list, std::span<const std::string_view> items, const QString& wanted,
                   int fallback) {
    fillList(list, items);
    const int found = itemBeginningWith(list, wanted);
    list->setCurrentIndex(found >= 0 ? found : fallback);
    // A profile without this choice (WAV has no bit rate) shows the list empty and inert.
    list->setEnabled(!items.empty());
}

QComboBox* makeList(QWidget* parent, int id) {
    auto* list = placeControl(new QComboBox(parent), id, G::rectOf(id));
    // The open list is a window of its own: give it the dialog's colours too.
    list->view()->setPalette(parent->palette());
    return list;
}

QPushButton* makeButton(QWidget* parent, int id, const QString& caption) {
    auto* button = placeControl(new QPushButton(caption, parent), id, G::rectOf(id));
    // Enter presses no button here; the dialog's key filter keeps it from the focused one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSettings::CSettings(QWidget* parent)
    : CSettings(conversionSettings(), savedDialogChoices(), parent) {}

CSettings::CSettings(ConversionSettings& settings, SavedDialogChoices& saved, QWidget* parent)
    : QDialog(parent), settings(settings), saved(saved) {
    setWindowTitle(tr("Setting"));
    FixedSizeWindow::apply(this, G::clientSize);
    applyDialogLook(this);
    new SurfaceDrag(this);
    createControls();
    connectMessages();
    initDialog();
}

void CSettings::createControls() {
    auto* group = new QGroupBox(tr("Audio"), this);
    group->setGeometry(G::audioGroup);
    for (const LabelRect& label : G::labels)
        (new QLabel(tr(label.text), this))->setGeometry(label.rect);

    formatPresetButton = makeButton(this, 1134, QString());
    formatPresetButton->setEnabled(false);
    QPalette presetColours = formatPresetButton->palette();
    for (QPalette::ColorGroup state : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        presetColours.setColor(state, QPalette::ButtonText, accentTextColour());
    formatPresetButton->setPalette(presetColours);
    QFont presetFont = formatPresetButton->font();
    presetFont.setBold(true);
    formatPresetButton->setFont(presetFont);

    frameSizeList = makeList(this, 1063);
    frameRateList = makeList(this, 1065);
    videoCodecList = makeList(this, 1064);
    videoBitRateList = makeList(this, 1066);
    for (QComboBox* list : {frameSizeList, frameRateList, videoCodecList, videoBitRateList}) {
        list->setEnabled(false);
        list->hide();
    }
    encoderList = makeList(this, 1069);
    bitRateList = makeList(this, 1070);
    sampleRateList = makeList(this, 1067);
    channelList = makeList(this, 1068);

    jobsBox = placeControl(new QSpinBox(this), 1141, G::rectOf(1141));
    jobsBox->setRange(0, kMostJobs);
    jobsBox->setSpecialValueText(tr("Automatic"));
    jobsBox->setToolTip(tr("How many files are converted at the same time; 1 converts them "
                           "one after another. Automatic: the cores the program may run on, "
                           "a quarter more and one"));

    trimSilenceBox = placeControl(new QCheckBox(tr("Trim silence at the start and end"), this),
                                  1170, G::rectOf(1170));
    trimSilenceBox->setToolTip(tr("Leave out the silence (below -50 dB) before the sound of "
                                  "each task begins and after it ends, in Convert and Merge"));
    hiddenTrackBox =
        placeControl(new QCheckBox(tr("Cue sheets: sound before track 1 as track 0"), this), 1171,
                     G::rectOf(1171));
    hiddenTrackBox->setToolTip(tr("A hidden track (sound before the first track of a cue "
                                  "sheet, longer than a second) is added as track 0; "
                                  "otherwise it is left out. For sheets added from now on"));

    defaultButton = makeButton(this, 1072, tr("Default"));
    loudnessButton = makeButton(this, 1140, tr("Loudness..."));
    okButton = makeButton(this, 1, tr("OK"));
    okButton->setDefault(true);
    cancelButton = makeButton(this, 2, tr("Cancel"));
    for (QPushButton* button : {defaultButton, loudnessButton, okButton, cancelButton})
        button->installEventFilter(this);
    // A screen reader names each list by its label (on Linux a combo box's own name is its
    // current text).
    const QList<QLabel*> labels = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setBuddy(controlById(this, G::labels[i].buddy));
}

// The dialog's message map.
void CSettings::connectMessages() {
    connect(encoderList, &QComboBox::activated, this, &CSettings::encoderRule);
    connect(defaultButton, &QPushButton::clicked, this, &CSettings::restoreDefaults);
    connect(loudnessButton, &QPushButton::clicked, this, &CSettings::openLoudness);
    connect(okButton, &QPushButton::clicked, this, &CSettings::accept);
    connect(cancelButton, &QPushButton::clicked, this, &CSettings::reject);
}

namespace {

// The text in two lines: before and from its last parenthesis, or at the space nearest its
// middle.
QString inTwoLines(const QString& text) {
    int at = text.lastIndexOf(QStringLiteral(" ("));
    if (at < 0) {
        const int middle = int(text.size() / 2);
        const int before = int(text.lastIndexOf(QLatin1Char(' '), middle));
        const int after = int(text.indexOf(QLatin1Char(' '), middle));
        at = before < 0 ? after : (after < 0 || middle - before <= after - middle ? before : after);
    }
    if (at < 0)
        return text;
    QString lines = text;
    lines[at] = QLatin1Char('\n');
    return lines;
}

} // namespace

// A preset's name is shown whole: on one line, made a little smaller where needed, or on two.
void CSettings::showFormatPreset(const QString& text) {
    QFont font = this->font();
    font.setBold(true);
    const int largest = QFontInfo(font).pixelSize();
    const QSize room = formatPresetButton->size();
    for (const QString& shown : {text, inTwoLines(text)}) {
        for (int pixels = largest; pixels >= 9; --pixels) {
            font.setPixelSize(pixels);
            formatPresetButton->setFont(font);
            formatPresetButton->setText(shown);
            const QSize needs = formatPresetButton->sizeHint();
            if (needs.width() <= room.width() && needs.height() <= room.height())
                return;
        }
    }
}

void CSettings::initDialog() {
    defaultButton->setToolTip(tr("Default setting"));
    okButton->setToolTip(tr("OK"));
    cancelButton->setToolTip(tr("Cancel"));

    settings.audioOnly = false;
    settings.writeThumbnail = false;

    const OutputProfile* profile = profileById(settings.profileId);
    if (profile) {
        showFormatPreset(QCoreApplication::translate(
            "OutputProfile", std::string(profile->formatPresetText).c_str()));
        settings.audioOnly = true;
        for (QComboBox* list : {frameSizeList, frameRateList, videoBitRateList, videoCodecList}) {
            list->clear();
            list->setEnabled(false);
        }
        fillList(sampleRateList, SettingsLists::profileSampleRates(profile->profileId));
        fillList(bitRateList, SettingsLists::profileBitRates(profile->profileId));
        fillList(channelList, SettingsLists::profileChannels(profile->profileId));
        fillList(encoderList, profile->encoders);
        encoderText = qText(profile->selectionEncoder);

        // Remembered texts only while they are what the next run uses.
        if (saved.profileId == profile->profileId && choicesInForce(saved, settings)) {
            frameSizeText = QString::fromStdString(saved.resolutionText);
            frameRateText = QString::fromStdString(saved.frameRateText);
            videoBitRateText = QString::fromStdString(saved.videoBitRateText);
            videoCodecText = QString::fromStdString(saved.videoCodecText);
            bitRateText = QString::fromStdString(saved.audioBitRateText);
            channelText = QString::fromStdString(saved.channelText);
            sampleRateText = QString::fromStdString(saved.sampleRateText);
            encoderText = QString::fromStdString(saved.encoderText);
        } else {
            frameSizeText.clear();
            frameRateText.clear();
            videoBitRateText.clear();
            videoCodecText.clear();
            bitRateText = qText(profile->defaultBitRate);
            channelText = qText(profile->defaultChannel);
            sampleRateText = qText(profile->defaultSampleRate);
        }
    }
    updateData(false);
}

void CSettings::updateData(bool saveAndValidate) {
    struct Binding {
        QComboBox* list;
        QString& text;
    };
    const Binding bindings[] = {
        {frameSizeList, frameSizeText},   {frameRateList, frameRateText},
        {videoCodecList, videoCodecText}, {videoBitRateList, videoBitRateText},
        {sampleRateList, sampleRateText}, {channelList, channelText},
        {encoderList, encoderText},       {bitRateList, bitRateText},
    };
    for (const Binding& b : bindings) {
        if (saveAndValidate)
            b.text = storeList(b.list);
        else
            loadList(b.list, b.text);
    }
}

// Runs on every show and hide: the lists the user sees are the encoder rule's, in place
// before any input reaches them. (The video lists stay empty for both profiles, so they
// have no rule to run.)
void CSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    jobsBox->setValue(settings.jobs);
    trimSilenceBox->setChecked(settings.trimSilence);
    hiddenTrackBox->setChecked(settings.hiddenTrack);
    encoderRule();
}

void CSettings::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    encoderRule();
}

// The encoder decides which rates and layouts are offered. The lists keep what they show
// (or, before the first pick, the held texts) where the new items have it, so reopening the
// dialog shows the choice in force; only otherwise the rule's own picks.
void CSettings::encoderRule() {
    if (encoderList->currentIndex() < 0)
        return;
    const SettingsLists::EncoderLists* lists =
        SettingsLists::encoderLists(stdText(storeList(encoderList)));
    if (!lists)
        return;
    const auto shownOrHeld = [](const QComboBox* list, const QString& held) {
        const QString shown = storeList(list);
        return shown.isEmpty() ? held : shown;
    };
    refillRuleLists(*lists, shownOrHeld(sampleRateList, sampleRateText),
                    shownOrHeld(bitRateList, bitRateText), shownOrHeld(channelList, channelText));
}

// The encoder rule's three lists, each selecting the given text where it has it, else the
// rule's own pick.
void CSettings::refillRuleLists(const SettingsLists::EncoderLists& lists, const QString& sampleRate,
                                const QString& bitRate, const QString& channel) {
    refillKeeping(sampleRateList, lists.sampleRates, sampleRate, lists.sampleRateIndex);
    refillKeeping(bitRateList, lists.bitRates, bitRate, lists.bitRateIndex);
    refillKeeping(channelList, lists.channels, channel, lists.channelIndex);
}

void CSettings::restoreDefaults() {
    const OutputProfile* profile = profileById(settings.profileId);
    if (!profile)
        return;
    loadList(encoderList, qText(profile->selectionEncoder));
    const SettingsLists::EncoderLists* lists =
        SettingsLists::encoderLists(profile->selectionEncoder);
    if (!lists)
        return;
    refillRuleLists(*lists, qText(profile->defaultSampleRate), qText(profile->defaultBitRate),
                    qText(profile->defaultChannel));
}

void CSettings::accept() {
    updateData(true);
    SavedDialogChoices shown;
    shown.resolutionText = stdText(frameSizeText);
    shown.frameRateText = stdText(frameRateText);
    shown.videoBitRateText = stdText(videoBitRateText);
    shown.videoCodecText = stdText(videoCodecText);
    shown.sampleRateText = stdText(sampleRateText);
    shown.channelText = stdText(channelText);
    shown.audioBitRateText = stdText(bitRateText);
    shown.encoderText = stdText(encoderText);
    const auto audioChoices = [this] {
        return std::tuple(settings.audioCodecText, settings.audioBitRate, settings.sampleRate,
                          settings.channels, settings.audioQuality);
    };
    const auto before = audioChoices();
    acceptDialogChoices(shown, settings, saved);
    // Remembered for the next start; a choice left as it was writes nothing.
    if (audioChoices() != before && !settingsFile.isEmpty())
        writeEncodingChoices(IniFile(settingsFile.toStdString()), settings, &shown);
    if (jobsBox->value() != settings.jobs) {
        settings.jobs = jobsBox->value();
        if (!settingsFile.isEmpty())
            writeEncodingJobs(IniFile(settingsFile.toStdString()), settings.jobs);
    }
    if (trimSilenceBox->isChecked() != settings.trimSilence ||
        hiddenTrackBox->isChecked() != settings.hiddenTrack) {
        settings.trimSilence = trimSilenceBox->isChecked();
        settings.hiddenTrack = hiddenTrackBox->isChecked();
        if (!settingsFile.isEmpty())
            writeTrackSettings(IniFile(settingsFile.toStdString()), settings);
    }
    QDialog::accept();
}

namespace {

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Enter is an ordinary key here: it neither presses OK (the default button) nor closes the
// dialog.
void CSettings::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A focused push button would take Enter as a press.
bool CSettings::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event) && qobject_cast<QPushButton*>(watched))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Loudness... (1140): its own dialog, which keeps its choices whatever this one's ends.
void CSettings::openLoudness() {
    CLoudness dialog(settings.loudness, settingsFile, storeList(encoderList) == "Copy", this);
    dialog.exec();
}
