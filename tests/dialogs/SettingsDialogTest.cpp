// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSettings.h"
#include "ConversionSettings.h"
#include "DialogFixture.h"
#include "EncodingSettings.h"
#include "IniFile.h"
#include "MediaFixture.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"
#include "TrackSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Ids for controlById in the settings dialog. kFormatPreset is a disabled button that only
// displays the format; the other ids above 1000 here are lists, apart from the Default button.
enum Id {
    kOk = 1,
    kCancel = 2,
    kSampleRate = 1067,
    kChannel = 1068,
    kEncoder = 1069,
    kBitRate = 1070,
    kDefault = 1072,
    kFormatPreset = 1134
};

// The order counts, since itemsOf returns the items as they stand in the list and the comparison
// is exact.
const QStringList kRuleSampleRates{"44100 Hz", "48000 Hz", "22050 Hz", "32000 Hz"};
const QStringList kRuleBitRates{"64 kbps",  "96 kbps",  "128 kbps", "160 kbps",
                                "192 kbps", "256 kbps", "320 kbps"};
// MP3 adds the ten variable-rate steps V0 to V9 after the seven fixed rates, 17 items in all. It
// is built from kRuleBitRates at start-up and must stay below it, because objects in one source
// file are initialised from top to bottom.
const QStringList kMp3BitRates =
    kRuleBitRates + QStringList{"V0 (~245 kbps)", "V1 (~225 kbps)", "V2 (~190 kbps)",
                                "V3 (~175 kbps)", "V4 (~165 kbps)", "V5 (~130 kbps)",
                                "V6 (~115 kbps)", "V7 (~100 kbps)", "V8 (~85 kbps)",
                                "V9 (~65 kbps)"};
const QStringList kChannels{"1 Channel Mono", "2 Channel Stereo"};

// Compares only the fields listed. The loudness choices, jobs, trimSilence and hiddenTrack are
// left out, so a test about those has to check them itself. A new field must go into both ties at
// the same place, or unlike fields are compared.
bool operator==(const ConversionSettings& a, const ConversionSettings& b) {
    return std::tie(a.profileId, a.audioBitRate, a.sampleRate, a.channels, a.audioQuality,
                    a.videoBitRate, a.frameWidth, a.frameHeight, a.frameRateText, a.videoCodecText,
                    a.audioCodecText, a.audioOnly, a.writeThumbnail) ==
           std::tie(b.profileId, b.audioBitRate, b.sampleRate, b.channels, b.audioQuality,
                    b.videoBitRate, b.frameWidth, b.frameHeight, b.frameRateText, b.videoCodecText,
                    b.audioCodecText, b.audioOnly, b.writeThumbnail);
}

// Compares the remembered texts, which OK fills from the lists. As above, both ties must list the
// fields in the same order.
bool operator==(const SavedDialogChoices& a, const SavedDialogChoices& b) {
    return std::tie(a.profileId, a.audioBitRateText, a.sampleRateText, a.channelText,
                    a.videoBitRateText, a.resolutionText, a.frameRateText, a.videoCodecText,
                    a.encoderText) == std::tie(b.profileId, b.audioBitRateText, b.sampleRateText,
                                               b.channelText, b.videoBitRateText, b.resolutionText,
                                               b.frameRateText, b.videoCodecText, b.encoderText);
}

// Records as the main window leaves them after selecting the profile at `position`.
struct Records {
    // The dialog works on these two by reference, so a Records has to outlive each ShownDialog
    // built on it.
    ConversionSettings settings;
    SavedDialogChoices saved;
    explicit Records(int position) {
        // The general defaults come first and the profile's own values go over them; the other way
        // round the profile would be lost. saved stays as constructed, as if OK had not yet been
        // pressed.
        applyStartupDefaults(settings);
        selectProfileAt(settings, position);
    }
};

// One shown settings dialog on the records.
struct ShownDialog {
    CSettings dialog;
    explicit ShownDialog(Records& records) : dialog(records.settings, records.saved) {
        dialog.show();
        // EXPECT and not ASSERT, because a constructor cannot hold a GoogleTest fatal assertion,
        // which returns from the function.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    QComboBox* list(int id) { return controlById<QComboBox>(dialog, id); }
    QPushButton* button(int id) { return controlById<QPushButton>(dialog, id); }
    // With nothing selected, as in the empty bit-rate list of WAV, this gives an empty string.
    QString shown(int id) { return list(id)->currentIndex() < 0 ? "" : list(id)->currentText(); }
    // Picks `text` in list `id` as a person does: open it, choose the item.
    void pick(int id, const QString& text) {
        QComboBox* l = list(id);
        // findText gives -1 for a text that is not in the list. The assert then leaves pick before
        // anything changes, but the calling test goes on.
        const int index = l->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        l->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. It goes out even when the item was already the current one.
        emit l->activated(index);
    }
    void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }
};

// What the dialog must show for one profile. position is the place in the selector, profileId the
// id that OK stores, and encoder the one of encoders that is selected by default.
struct ProfileCase {
    int position;
    int profileId;
    QString formatPreset;
    QStringList encoders;
    QString encoder;
    QStringList bitRates;
};

// For WMA the default encoder is the second item, so a dialog that merely selected the first would
// fail.
const ProfileCase kProfiles[] = {
    {0, kProfileMp3, "MP3 - MPEG Layer-3 Audio(*.MP3)", {"MP3"}, "MP3", kMp3BitRates},
    {1, kProfileWma, "WMA -Windows Media Audio(*.wma)", {"WMA7", "WMA8"}, "WMA8", kRuleBitRates},
};

TEST(SettingsDialog, ShowsTheEncoderRuleListsWithTheProfileDefaultsSelected) {
    for (const ProfileCase& c : kProfiles) {
        // Adds the encoder's name to each failure in this round, since the same lines run for each
        // profile.
        SCOPED_TRACE(c.encoder.toStdString());
        Records records(c.position);
        ShownDialog d(records);
        EXPECT_EQ(d.dialog.windowTitle(), "Setting");
        EXPECT_EQ(d.button(kFormatPreset)->text(), c.formatPreset);
        EXPECT_FALSE(d.button(kFormatPreset)->isEnabled());
        EXPECT_TRUE(d.button(kOk)->isDefault());
        EXPECT_EQ(itemsOf(d.list(kEncoder)), c.encoders);
        EXPECT_EQ(d.shown(kEncoder), c.encoder);
        EXPECT_EQ(itemsOf(d.list(kSampleRate)), kRuleSampleRates);
        EXPECT_EQ(itemsOf(d.list(kBitRate)), c.bitRates);
        EXPECT_EQ(itemsOf(d.list(kChannel)), kChannels);
        // The profile's own picks, not the rule's 192 kbps.
        EXPECT_EQ(d.shown(kBitRate), "128 kbps");
        EXPECT_EQ(d.shown(kSampleRate), "44100 Hz");
        EXPECT_EQ(d.shown(kChannel), "2 Channel Stereo");
        // The video lists exist even for a sound profile, but hidden, disabled and empty, so no
        // video choice can reach the record.
        for (int video : {1063, 1064, 1065, 1066}) {
            EXPECT_FALSE(d.list(video)->isVisible()) << video;
            EXPECT_FALSE(d.list(video)->isEnabled()) << video;
            EXPECT_EQ(d.list(video)->count(), 0) << video;
        }
        EXPECT_TRUE(records.settings.audioOnly);
        EXPECT_FALSE(records.settings.writeThumbnail);

        // A copy, since OK writes into records.settings itself.
        const ConversionSettings before = records.settings;
        d.click(kOk);
        EXPECT_FALSE(d.dialog.isVisible());
        EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
        // OK without a change changes nothing in force.
        EXPECT_TRUE(records.settings == before);
        // The settings stay equal, yet the remembered choices are filled in by an OK without a
        // change. The video text stays empty because its list has no items.
        EXPECT_EQ(records.saved.profileId, c.profileId);
        EXPECT_EQ(records.saved.encoderText, c.encoder.toStdString());
        EXPECT_EQ(records.saved.audioBitRateText, "128 kbps");
        EXPECT_EQ(records.saved.sampleRateText, "44100 Hz");
        EXPECT_EQ(records.saved.channelText, "2 Channel Stereo");
        EXPECT_EQ(records.saved.videoBitRateText, "");
    }
}

// The profiles beyond MP3 and WMA: their own lists, their defaults shown on opening, and
// OK without a change keeping what the profile selection put in force.
TEST(SettingsDialog, EveryOtherProfileShowsItsOwnListsWithItsDefaults) {
    const QStringList sourceChannels{"Same as source", "1 Channel Mono", "2 Channel Stereo"};
    // bitRates is the length of the bit-rate list, which holds qualities for Vorbis and levels for
    // FLAC. The 0 for WAV stands for an empty, disabled list with nothing selected.
    const struct {
        int profileId;
        QString formatPreset, encoder, bitRate, sampleRate, channel;
        int bitRates; // items in the bit-rate list
        QStringList encoders;
    } cases[] = {
        {kProfileAac,
         "AAC - Advanced Audio Coding(*.m4a)",
         "AAC",
         "192 kbps",
         "44100 Hz",
         "2 Channel Stereo",
         8,
         {"AAC"}},
        {kProfileOpus,
         "Opus - Opus Audio(*.opus)",
         "Opus",
         "128 kbps",
         "48000 Hz",
         "2 Channel Stereo",
         9,
         {"Opus"}},
        {kProfileVorbis,
         "OGG - Ogg Vorbis Audio(*.ogg)",
         "Vorbis",
         "Quality 5 (~160 kbps)",
         "44100 Hz",
         "2 Channel Stereo",
         11,
         {"Vorbis"}},
        {kProfileFlac,
         "FLAC - Free Lossless Audio Codec(*.flac)",
         "FLAC as source",
         "Level 5",
         "Same as source",
         "Same as source",
         9,
         {"FLAC as source", "FLAC 16 bit", "FLAC 24 bit"}},
        {kProfileWav,
         "WAV - Waveform Audio, PCM(*.wav)",
         "WAV 16 bit",
         "",
         "Same as source",
         "Same as source",
         0,
         {"WAV 16 bit", "WAV 24 bit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoder.toStdString());
        Records records(profileById(c.profileId)->selectorPosition);
        // Taken before the dialog exists, so a change made while opening it is caught as well as
        // one made by OK.
        const ConversionSettings selected = records.settings;
        ShownDialog d(records);
        EXPECT_EQ(d.button(kFormatPreset)->text(), c.formatPreset);
        EXPECT_EQ(itemsOf(d.list(kEncoder)), c.encoders);
        EXPECT_EQ(d.shown(kEncoder), c.encoder);
        EXPECT_EQ(d.shown(kBitRate), c.bitRate);
        EXPECT_EQ(d.shown(kSampleRate), c.sampleRate);
        EXPECT_EQ(d.shown(kChannel), c.channel);
        EXPECT_EQ(d.list(kBitRate)->count(), c.bitRates);
        // Follows from the count: Opus with 9 items must be enabled, WAV with 0 must not.
        EXPECT_EQ(d.list(kBitRate)->isEnabled(), c.bitRates > 0);
        EXPECT_EQ(itemsOf(d.list(kChannel)), sourceChannels);
        d.click(kOk);
        EXPECT_TRUE(records.settings == selected);
    }

    // A depth and a level picked for FLAC reach the record and show again on reopening.
    Records flac(profileById(kProfileFlac)->selectorPosition);
    {
        ShownDialog d(flac);
        // The encoder is picked first because changing it refills the other lists, and the level
        // and rate are then chosen from the lists OK will read.
        d.pick(kEncoder, "FLAC 24 bit");
        d.pick(kBitRate, "Level 8");
        d.pick(kSampleRate, "96000 Hz");
        d.click(kOk);
    }
    // The encoder text is stored whole, including its depth. "Level 8" becomes quality 8 and
    // "96000 Hz" becomes 96000, while the untouched "Same as source" is stored as 0 channels.
    EXPECT_EQ(flac.settings.audioCodecText, "FLAC 24 bit");
    EXPECT_EQ(flac.settings.audioQuality, 8);
    EXPECT_EQ(flac.settings.sampleRate, 96000);
    EXPECT_EQ(flac.settings.channels, 0);
    ShownDialog again(flac);
    EXPECT_EQ(again.shown(kEncoder), "FLAC 24 bit");
    EXPECT_EQ(again.shown(kBitRate), "Level 8");
    EXPECT_EQ(again.shown(kSampleRate), "96000 Hz");
}

TEST(SettingsDialog, OkTurnsThePicksIntoTheRecordAndReopeningShowsThem) {
    // The texts picked and the numbers they must become: "320 kbps" is 320000 bits per second,
    // "22050 Hz" is 22050 and "1 Channel Mono" is 1.
    const struct {
        int position;
        QString encoder, bitRate, sampleRate, channel;
        int bits, rate, channels;
    } cases[] = {
        {0, "MP3", "320 kbps", "22050 Hz", "1 Channel Mono", 320000, 22050, 1},
        {1, "WMA7", "64 kbps", "22050 Hz", "1 Channel Mono", 64000, 22050, 1},
        {1, "WMA8", "192 kbps", "48000 Hz", "2 Channel Stereo", 192000, 48000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoder.toStdString() + " " + c.bitRate.toStdString());
        Records records(c.position);
        {
            // The inner block closes and destroys this dialog before the record is checked and
            // opened again.
            ShownDialog d(records);
            d.pick(kEncoder, c.encoder);
            d.pick(kBitRate, c.bitRate);
            d.pick(kSampleRate, c.sampleRate);
            d.pick(kChannel, c.channel);
            d.click(kOk);
        }
        EXPECT_EQ(records.settings.audioBitRate, c.bits);
        EXPECT_EQ(records.settings.sampleRate, c.rate);
        EXPECT_EQ(records.settings.channels, c.channels);
        EXPECT_EQ(records.settings.audioCodecText, c.encoder.toStdString());
        EXPECT_EQ(records.settings.videoBitRate, 0);
        EXPECT_EQ(records.settings.frameRateText, "");

        // Copies for the second round: opening on the accepted record and pressing OK must give
        // the same record and the same remembered texts.
        const ConversionSettings accepted = records.settings;
        const SavedDialogChoices remembered = records.saved;
        ShownDialog again(records);
        EXPECT_EQ(again.shown(kEncoder), c.encoder);
        EXPECT_EQ(again.shown(kBitRate), c.bitRate);
        EXPECT_EQ(again.shown(kSampleRate), c.sampleRate);
        EXPECT_EQ(again.shown(kChannel), c.channel);
        again.click(kOk);
        EXPECT_TRUE(records.settings == accepted);
        EXPECT_TRUE(records.saved == remembered);
    }
}

TEST(SettingsDialog, AfterAProfileSwitchTheDialogShowsTheDefaultsTheSwitchPutInForce) {
    Records records(1);
    {
        ShownDialog d(records);
        d.pick(kEncoder, "WMA7");
        d.pick(kBitRate, "64 kbps");
        d.click(kOk);
    }
    // The switch goes straight to the record, as the main window does it. records.saved still
    // remembers WMA7 and 64 kbps, so the dialog must not fill its lists from there.
    selectProfileAt(records.settings, 0);
    {
        ShownDialog d(records);
        EXPECT_EQ(d.shown(kEncoder), "MP3");
        EXPECT_EQ(d.shown(kBitRate), "128 kbps");
        // Cancel leaves the remembered WMA choices in place, which the return to WMA below needs.
        d.click(kCancel);
    }
    // Back on WMA the record holds the profile's defaults again, and so does the dialog:
    // OK without a change keeps them.
    selectProfileAt(records.settings, 1);
    const ConversionSettings switched = records.settings;
    ShownDialog d(records);
    // The record says WMA8 and 128 kbps, the remembered texts WMA7 and 64 kbps. The record has to
    // win, or an unchanged OK would undo the switch.
    EXPECT_EQ(d.shown(kEncoder), "WMA8");
    EXPECT_EQ(d.shown(kBitRate), "128 kbps");
    d.click(kOk);
    EXPECT_TRUE(records.settings == switched);
}

TEST(SettingsDialog, ChangingTheEncoderRefillsTheListsAndKeepsThePicks) {
    Records records(1);
    ShownDialog d(records);
    d.pick(kBitRate, "256 kbps");
    d.pick(kChannel, "1 Channel Mono");
    // The encoder comes last here, so the refill happens with picks already made. 256 kbps and
    // mono are also in the WMA7 lists and have to survive it.
    d.pick(kEncoder, "WMA7");
    EXPECT_EQ(itemsOf(d.list(kSampleRate)), kRuleSampleRates);
    EXPECT_EQ(itemsOf(d.list(kBitRate)), kRuleBitRates);
    EXPECT_EQ(d.shown(kBitRate), "256 kbps");
    EXPECT_EQ(d.shown(kChannel), "1 Channel Mono");
    EXPECT_EQ(d.shown(kSampleRate), "44100 Hz");
}

TEST(SettingsDialog, DefaultRestoresTheProfileDefaults) {
    for (const ProfileCase& c : kProfiles) {
        SCOPED_TRACE(c.encoder.toStdString());
        Records records(c.position);
        ShownDialog d(records);
        // For WMA this is WMA7, which is not the default. MP3 has one encoder, so there the other
        // three picks do the work.
        d.pick(kEncoder, c.encoders.front());
        d.pick(kBitRate, "320 kbps");
        d.pick(kSampleRate, "48000 Hz");
        d.pick(kChannel, "1 Channel Mono");
        // Taken after the picks and before Default, so it shows that pressing Default changes the
        // controls but not the remembered choices.
        const SavedDialogChoices untouched = records.saved;
        d.click(kDefault);
        EXPECT_TRUE(d.dialog.isVisible());
        EXPECT_EQ(d.shown(kEncoder), c.encoder);
        EXPECT_EQ(d.shown(kBitRate), "128 kbps");
        EXPECT_EQ(d.shown(kSampleRate), "44100 Hz");
        EXPECT_EQ(d.shown(kChannel), "2 Channel Stereo");
        EXPECT_TRUE(records.saved == untouched); // only OK writes
    }
}

TEST(SettingsDialog, CancelAndEscapeWriteNothing) {
    for (const bool escape : {false, true}) {
        Records records(1);
        {
            // An accepted WMA7 first gives both records something of their own to lose. On fresh
            // records an unwanted write of default values could go unnoticed.
            ShownDialog first(records);
            first.pick(kEncoder, "WMA7");
            first.click(kOk);
        }
        const ConversionSettings settingsBefore = records.settings;
        const SavedDialogChoices savedBefore = records.saved;
        ShownDialog d(records);
        // Three picks that differ from the accepted state, so a write by Cancel or Escape would
        // change the record.
        d.pick(kEncoder, "WMA8");
        d.pick(kBitRate, "96 kbps");
        d.pick(kChannel, "1 Channel Mono");
        if (escape)
            QTest::keyClick(&d.dialog, Qt::Key_Escape);
        else
            d.click(kCancel);
        EXPECT_FALSE(d.dialog.isVisible());
        EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(records.settings == settingsBefore);
        EXPECT_TRUE(records.saved == savedBefore);
    }
}

TEST(SettingsDialog, EnterClosesNothingWhereverTheFocusIs) {
    Records records(0);
    const ConversionSettings before = records.settings;
    ShownDialog d(records);
    // The casts give the braces one common element type; a list and two buttons would not deduce
    // one. OK is among them since it is the default button, which Enter would normally press.
    for (QWidget* focus :
         {static_cast<QWidget*>(d.list(kBitRate)), static_cast<QWidget*>(d.button(kOk)),
          static_cast<QWidget*>(d.button(kCancel))}) {
        focus->setFocus();
        // Return and the keypad's Enter are separate key codes in Qt, so both are sent.
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
        EXPECT_TRUE(d.dialog.isVisible());
    }
    EXPECT_EQ(records.saved.profileId, 0);
    EXPECT_TRUE(records.settings == before);
}

TEST(SettingsDialog, TooltipsAndLabels) {
    Records records(0);
    ShownDialog d(records);
    EXPECT_EQ(d.button(kDefault)->toolTip(), "Default setting");
    EXPECT_EQ(d.button(kOk)->toolTip(), "OK");
    EXPECT_EQ(d.button(kCancel)->toolTip(), "Cancel");
    EXPECT_EQ(d.button(kDefault)->text(), "Default");
    QStringList labels;
    for (const QLabel* l : d.dialog.findChildren<QLabel*>())
        labels << l->text();
    // Compares all labels in the order findChildren meets them. A label added anywhere in the
    // dialog, or moved among its siblings, changes this list.
    EXPECT_EQ(labels, QStringList({"Format Preset:", "Encoder:", "Bit Rate:", "Sample Rate:",
                                   "Channel:", "Files at once:"}));
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(d.dialog.findChildren<QGroupBox*>().size(), 1);
    EXPECT_EQ(d.dialog.findChildren<QGroupBox*>().front()->title(), "Audio");
}

TEST(SettingsDialog, FormatPresetIsDrawnInTheAccentColour) {
    Records records(0);
    ShownDialog d(records);
    const QImage face = d.button(kFormatPreset)->grab().toImage();
    int accent = 0, pureRed = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            // Counts orange to brown tones: red has to lead green by more than 50 and green lead
            // blue by more than 30. (180, 100, 40) leads by 80 and 60 and counts; greys have no
            // lead, and pure red (255, 0, 0) fails on green against blue.
            if (c.red() > 120 && c.red() - c.green() > 50 && c.green() - c.blue() > 30)
                ++accent;
            if (c.red() > 200 && c.green() < 40 && c.blue() < 40)
                ++pureRed;
        }
    // A lower limit and not an exact count, because the number of coloured pixels depends on the
    // font and its smoothing.
    EXPECT_GT(accent, 20);
    EXPECT_EQ(pureRed, 0);
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each sRGB channel is
// made linear first; the weights add up to 1, with green counting most.
double luminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The WCAG contrast ratio. The lighter colour goes on top, so the order of the arguments does not
// matter. Black on white gives 1.05 / 0.05 = 21 and equal colours give 1; the 0.05 also keeps
// black from dividing by zero.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop theme gives the program its dark roles (the disabled button face among
// them); the dialog sets every role it draws with, so it looks as on a light desktop and the
// Format Preset text keeps the contrast of ordinary text.
TEST(SettingsDialog, ReadsTheSameOnADarkDesktop) {
    // A copy to put back at the end, since the palette belongs to the whole application and later
    // tests draw with it.
    const QPalette desktop = QApplication::palette();
    // This constructor takes the button colour and then the window colour, and derives the other
    // roles from them. The loop then sets the text roles in each group, including Disabled, which
    // is the group the Format Preset button draws with.
    QPalette dark(QColor(60, 60, 60), QColor(45, 45, 45));
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Text, Qt::white);
        dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
    }
    QImage onLight, onDark;
    for (QImage* shot : {&onLight, &onDark}) {
        // Set before the dialog is built, so the dialog is created under this palette as it would
        // be on such a desktop.
        QApplication::setPalette(shot == &onLight ? desktop : dark);
        Records records(0);
        ShownDialog d(records);
        *shot = d.dialog.grab().toImage();
        // The contrast is measured on the dark desktop only. The light picture must equal the dark
        // one at the end, so the result holds for both.
        if (shot == &onLight)
            continue;
        const QImage face = d.button(kFormatPreset)->grab().toImage();
        // The face beside the centred text, and the text's core: its darkest pixel.
        const QColor background = face.pixelColor(6, face.height() / 2);
        // Starts at white, so the first darker pixel replaces it. Smoothed edges mix text and
        // background, so the darkest pixel comes closest to the true text colour. Six columns on
        // either side are left out to avoid the frame.
        QColor darkest = Qt::white;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 6; x < face.width() - 6; ++x)
                if (luminance(face.pixelColor(x, y)) < luminance(darkest))
                    darkest = face.pixelColor(x, y);
        // The face has to be light: the dark theme's button colour (60, 60, 60) has a luminance of
        // only about 0.05.
        EXPECT_GT(luminance(background), 0.5);
        // 4.5 is the WCAG minimum for text of ordinary size.
        EXPECT_GE(contrast(darkest, background), 4.5);
    }
    // Reached even when a check above fails, because EXPECT does not return. An ASSERT in the loop
    // could leave the dark palette set for later tests.
    QApplication::setPalette(desktop);
    EXPECT_EQ(onDark, onLight);
}

TEST(SettingsDialog, DraggingTheFreeSurfaceMovesTheDialog) {
    Records records(0);
    ShownDialog d(records);
    d.dialog.move(100, 100);
    // Lets the move take effect before the starting position is read.
    QApplication::processEvents();
    const QPoint start = d.dialog.pos();
    const QPoint surface(6, 250); // below the Default button's left edge, outside any control
    // Guards the chosen point: if the layout changes and a control covers it, the press would go
    // to that control and the test would fail for the wrong reason.
    ASSERT_EQ(d.dialog.childAt(surface), nullptr);
    QTest::mousePress(&d.dialog, Qt::LeftButton, {}, surface);
    // Positions are relative to the dialog. The pointer goes 40 right and 25 down from the point
    // pressed, and the dialog has to follow by the same amount.
    QTest::mouseMove(&d.dialog, surface + QPoint(40, 25));
    QTest::mouseRelease(&d.dialog, Qt::LeftButton, {}, surface + QPoint(40, 25));
    EXPECT_EQ(d.dialog.pos(), start + QPoint(40, 25));

    // A press on a control is that control's, not a drag.
    const QPoint moved = d.dialog.pos();
    QWidget* list = d.list(kBitRate);
    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(5, 5));
    // From (5, 5) to (45, 30) is the same 40 by 25 as before, so a dialog that took this for a
    // drag would visibly move.
    QTest::mouseMove(list, QPoint(45, 30));
    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(45, 30));
    QTest::keyClick(list, Qt::Key_Escape); // close the list if it opened
    EXPECT_EQ(d.dialog.pos(), moved);
}

} // namespace

namespace {

TEST(SettingsDialog, TranslatedTextsShowWhileTheRecordsKeepTheirOwnTexts) {
    QTranslator german;
    // Needs the built translation in the translations folder beside the test program. A failure
    // returns before the translator is installed, so other tests stay untranslated.
    ASSERT_TRUE(german.load(QStringLiteral("sorvanta_de"), QCoreApplication::applicationDirPath() +
                                                               QStringLiteral("/translations")));
    // Has to come before the dialog is built, because its texts are looked up while a translator
    // is installed.
    QCoreApplication::installTranslator(&german);
    Records records(0);
    {
        ShownDialog d(records);
        EXPECT_EQ(d.dialog.windowTitle(), "Einstellung");
        EXPECT_EQ(d.button(kCancel)->text(), "Abbrechen");
        EXPECT_EQ(d.dialog.findChildren<QGroupBox*>().front()->title(), "Audio");
        QStringList labels;
        for (const QLabel* l : d.dialog.findChildren<QLabel*>())
            labels << l->text();
        EXPECT_TRUE(labels.contains("Abtastrate:")) << labels.join('|').toStdString();
        EXPECT_EQ(d.shown(kChannel), "2 Kanäle Stereo");
        // Picked by its German text. The record must still get 1 channel and the English text, so
        // that the choice does not depend on the language.
        d.pick(kChannel, "1 Kanal Mono");
        d.click(kOk);
    }
    // Removed before the dialog opens again, so the second look is untranslated and later tests
    // are not affected.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(records.settings.channels, 1);
    EXPECT_EQ(records.saved.channelText, "1 Channel Mono");
    // Reopened untranslated, the remembered text is found again.
    ShownDialog again(records);
    EXPECT_EQ(again.shown(kChannel), "1 Channel Mono");
}

} // namespace

// The files converted at once: shown from the record, taken by OK and remembered in the
// settings file; an OK that changes nothing writes nothing, Cancel keeps the record.
TEST(SettingsDialog, FilesAtOnceAreTakenByOkAndRemembered) {
    fixture::TempFolder folder;
    const QString file = QString::fromStdString(folder.file("Path_Registration.ini"));
    Records records(0);
    {
        ShownDialog d(records);
        // Set before OK, which writes to this path. The file does not exist yet, so its absence
        // after an unchanged OK shows that nothing was written.
        d.dialog.setSettingsFile(file);
        auto* jobs = controlById<QSpinBox>(d.dialog, 1141);
        ASSERT_NE(jobs, nullptr);
        EXPECT_EQ(jobs->value(), 0);
        // The value 0 is shown as a word: it leaves the number of files to the program.
        EXPECT_EQ(jobs->text(), "Automatic");
        d.click(kOk);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // Cancel goes first, while the record still holds 0. After an OK the record would be 3 already
    // and a Cancel that wrote would not be seen.
    for (const bool ok : {false, true}) {
        ShownDialog d(records);
        d.dialog.setSettingsFile(file);
        controlById<QSpinBox>(d.dialog, 1141)->setValue(3);
        d.click(ok ? kOk : kCancel);
        EXPECT_EQ(records.settings.jobs, ok ? 3 : 0);
    }
    // A fresh record, so the 3 can only have come from the file.
    ConversionSettings read;
    readEncodingSettings(IniFile(file.toStdString()), read);
    EXPECT_EQ(read.jobs, 3);
    ShownDialog again(records);
    // This dialog was given no settings file, so the value comes from the record.
    EXPECT_EQ(controlById<QSpinBox>(again.dialog, 1141)->value(), 3);
}

// The two track choices: off at first, ticked and taken by OK into the record and the
// settings file's own section, left as they were by Cancel, shown again on reopening.
TEST(SettingsDialog, TrackChoicesAreTakenByOkAndRemembered) {
    fixture::TempFolder folder;
    const QString file = QString::fromStdString(folder.file("Path_Registration.ini"));
    Records records(0);
    // Cancel runs first, so the unticked boxes at the start of the second round also show that it
    // kept nothing.
    for (const bool ok : {false, true}) {
        ShownDialog d(records);
        d.dialog.setSettingsFile(file);
        auto* trim = controlById<QCheckBox>(d.dialog, 1170);
        auto* hidden = controlById<QCheckBox>(d.dialog, 1171);
        // Both lookups are checked before the pointers are used.
        ASSERT_TRUE(trim && hidden);
        EXPECT_FALSE(trim->isChecked());
        EXPECT_FALSE(hidden->isChecked());
        EXPECT_FALSE(trim->toolTip().isEmpty());
        EXPECT_FALSE(hidden->toolTip().isEmpty());
        QTest::mouseClick(trim, Qt::LeftButton);
        QTest::mouseClick(hidden, Qt::LeftButton);
        d.click(ok ? kOk : kCancel);
        EXPECT_EQ(records.settings.trimSilence, ok);
        EXPECT_EQ(records.settings.hiddenTrack, ok);
        // After Cancel the file must not exist; after OK it must.
        EXPECT_EQ(QFileInfo::exists(file), ok);
    }
    ConversionSettings read;
    readTrackSettings(IniFile(file.toStdString()), read);
    EXPECT_TRUE(read.trimSilence);
    EXPECT_TRUE(read.hiddenTrack);
    ShownDialog again(records);
    again.dialog.setSettingsFile(file);
    EXPECT_TRUE(controlById<QCheckBox>(again.dialog, 1170)->isChecked());
    // Only the second box is cleared, so the next OK has to write one choice as off and keep the
    // other on.
    QTest::mouseClick(controlById<QCheckBox>(again.dialog, 1171), Qt::LeftButton);
    again.click(kOk);
    // read still holds true for both from the first reading, so the false below shows that an off
    // choice in the file replaces an earlier on.
    readTrackSettings(IniFile(file.toStdString()), read);
    EXPECT_TRUE(read.trimSilence);
    EXPECT_FALSE(read.hiddenTrack);
}
