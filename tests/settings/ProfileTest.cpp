// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionSettings.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"
#include "SettingsLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the table of output profiles and what selecting one, or accepting the settings dialog,
// does to a ConversionSettings record. Selecting goes by position and fills the record from the
// profile; accepting turns the dialog's texts into numbers in the record and remembers the texts
// in a SavedDialogChoices. The tests hold these two ways against each other and pin down which
// fields each leaves alone. A record goes through applyStartupDefaults before either step.
std::vector<std::string> texts(std::span<const std::string_view> views) {
    return {views.begin(), views.end()};
}

// The audio texts an OK of the settings dialog hands over; video texts empty.
SavedDialogChoices shownTexts(const char* bitRate, const char* sampleRate, const char* channel,
                              const char* encoder) {
    SavedDialogChoices shown;
    shown.audioBitRateText = bitRate;
    shown.sampleRateText = sampleRate;
    shown.channelText = channel;
    shown.encoderText = encoder;
    return shown;
}

// The first two places are fixed because other tests select by number, for example position 1 for
// WMA.
TEST(OutputProfiles, MpThreeAndWmaComeFirstWithTheirOwnTexts) {
    const auto profiles = outputProfiles();
    // Stops the test here if entries are lacking, since profiles[0], profiles[1] and first(2) need
    // two of them.
    ASSERT_GE(profiles.size(), 2u);

    const OutputProfile& mp3 = profiles[0];
    EXPECT_EQ(mp3.profileId, 90106);
    EXPECT_EQ(mp3.selectorPosition, 0);
    EXPECT_EQ(mp3.selectorText, "MP3-MPEG Layer-3 Audio(*.mp3)");
    EXPECT_EQ(mp3.extension, ".mp3");
    EXPECT_EQ(mp3.formatPresetText, "MP3 - MPEG Layer-3 Audio(*.MP3)");
    EXPECT_EQ(texts(mp3.encoders), (std::vector<std::string>{"MP3"}));
    EXPECT_EQ(mp3.selectionEncoder, "MP3");

    const OutputProfile& wma = profiles[1];
    EXPECT_EQ(wma.profileId, 90110);
    EXPECT_EQ(wma.selectorPosition, 1);
    EXPECT_EQ(wma.selectorText, "WMA-Windows Media Audio(*.wma)");
    EXPECT_EQ(wma.extension, ".wma");
    EXPECT_EQ(wma.formatPresetText, "WMA -Windows Media Audio(*.wma)");
    EXPECT_EQ(texts(wma.encoders), (std::vector<std::string>{"WMA7", "WMA8"}));
    EXPECT_EQ(wma.selectionEncoder, "WMA8");

    for (const OutputProfile& profile : profiles.first(2)) {
        EXPECT_EQ(profile.audioBitRate, 128000);
        EXPECT_EQ(profile.sampleRate, 44100);
        EXPECT_EQ(profile.channels, 2);
        EXPECT_EQ(profile.quality, -1);
    }
    for (const OutputProfile& profile : profiles) {
        SCOPED_TRACE(std::string(profile.commandName));
        // The stored extension is the one the selector text's rule gives.
        EXPECT_EQ(extensionFromSelectorText(profile.selectorText), profile.extension);
        // Addresses are compared, so both lookups must return a pointer into the profile table
        // itself and not to a copy.
        EXPECT_EQ(profileById(profile.profileId), &profile);
        EXPECT_EQ(profileAtPosition(profile.selectorPosition), &profile);
    }
    // 90107 lies between the ids of MP3 and WMA, so the lookup has to match exactly rather than
    // take the nearest entry.
    for (int id : {0, 90000, 90107, -90106})
        EXPECT_EQ(profileById(id), nullptr) << id;
    // These are the positions just before the first entry and just past the last.
    for (int position : {-1, static_cast<int>(profiles.size())})
        EXPECT_EQ(profileAtPosition(position), nullptr) << position;
}

// Selecting a profile puts in force exactly what its default texts give when the settings
// dialog accepts them; and the encoder rule's lists offer those texts, so the dialog shows
// them on opening.
TEST(OutputProfiles, SelectionHoldsWhatTheDialogShowsOnOpening) {
    for (const OutputProfile& profile : outputProfiles()) {
        SCOPED_TRACE(std::string(profile.commandName));
        ConversionSettings selected;
        applyStartupDefaults(selected);
        ASSERT_TRUE(selectProfileAt(selected, profile.selectorPosition));
        // Copied after the selection, so both records start equal and any difference below comes
        // from accepting the texts.
        ConversionSettings accepted = selected;
        SavedDialogChoices saved;
        // shownTexts takes C strings, so each default text must be followed directly by a
        // terminating zero, as a string literal is.
        acceptDialogChoices(
            shownTexts(profile.defaultBitRate.data(), profile.defaultSampleRate.data(),
                       profile.defaultChannel.data(), profile.selectionEncoder.data()),
            accepted, saved);
        EXPECT_EQ(accepted.audioBitRate, selected.audioBitRate);
        EXPECT_EQ(accepted.audioQuality, selected.audioQuality);
        EXPECT_EQ(accepted.sampleRate, selected.sampleRate);
        EXPECT_EQ(accepted.channels, selected.channels);
        EXPECT_EQ(accepted.audioCodecText, selected.audioCodecText);
        // The remembered texts are held against the record that never went through the dialog, so
        // they must also fit a profile that was merely selected.
        EXPECT_TRUE(choicesInForce(saved, selected));

        const SettingsLists::EncoderLists* lists =
            SettingsLists::encoderLists(profile.selectionEncoder);
        ASSERT_NE(lists, nullptr);
        // The original sound offers nothing to choose.
        if (profile.profileId == kProfileCopy) {
            // With all three lists empty there is nothing to look the default texts up in, hence
            // the early continue.
            EXPECT_TRUE(lists->sampleRates.empty() && lists->channels.empty() &&
                        lists->bitRates.empty());
            continue;
        }
        EXPECT_TRUE(SettingsLists::offered(lists->sampleRates, profile.defaultSampleRate));
        EXPECT_TRUE(SettingsLists::offered(lists->channels, profile.defaultChannel));
        // A profile may have no default bit rate; an empty text is then not expected among the
        // offered ones.
        if (!profile.defaultBitRate.empty()) {
            EXPECT_TRUE(SettingsLists::offered(lists->bitRates, profile.defaultBitRate));
        }
        for (std::string_view encoder : profile.encoders)
            EXPECT_NE(SettingsLists::encoderLists(encoder), nullptr) << encoder;
    }
}

// In "A(*.x) B(*.ogg)" the last star leads to ".ogg", and in "Odd(*.a)b)" the first parenthesis
// after the star ends the result at ".a". Without a parenthesis the rest of the text is taken;
// without a star the result is empty.
TEST(OutputProfiles, ExtensionIsBetweenTheLastStarAndTheNextParenthesis) {
    const struct {
        const char* text;
        const char* extension;
    } cases[] = {
        {"MP3-MPEG Layer-3 Audio(*.mp3)", ".mp3"},
        {"A(*.x) B(*.ogg)", ".ogg"},
        {"Odd(*.a)b)", ".a"},
        {"No parenthesis *.flac", ".flac"},
        {"No star(.mp3)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionFromSelectorText(c.text), c.extension) << c.text;
}

// The video values set beforehand must come through unchanged: the startup defaults fill in the
// audio side and do not clear the whole record.
TEST(ConversionSettingsRecord, StartsMp3At128kStereo) {
    ConversionSettings settings;
    settings.videoBitRate = 7;
    settings.frameRateText = "25.0 fps";
    applyStartupDefaults(settings);
    EXPECT_EQ(settings.profileId, 90106);
    EXPECT_TRUE(settings.audioOnly);
    EXPECT_FALSE(settings.writeThumbnail);
    EXPECT_EQ(settings.audioBitRate, 128000);
    EXPECT_EQ(settings.sampleRate, 44100);
    EXPECT_EQ(settings.channels, 2);
    EXPECT_EQ(settings.audioCodecText, "MP3");
    EXPECT_EQ(settings.videoBitRate, 7);
    EXPECT_EQ(settings.frameRateText, "25.0 fps");
    // Each accessor has to return the same object on every call, since callers share that one
    // record.
    EXPECT_EQ(&conversionSettings(), &conversionSettings());
    EXPECT_EQ(&savedDialogChoices(), &savedDialogChoices());
}

TEST(ConversionSettingsRecord, ProfileSelectionResetsAudioAndKeepsTheRest) {
    ConversionSettings settings;
    applyStartupDefaults(settings);
    SavedDialogChoices saved;
    // Each of these values differs from the WMA profile's defaults, so the reset below cannot pass
    // by chance.
    acceptDialogChoices(shownTexts("64 kbps", "22050 Hz", "1 Channel Mono", "MP3"), settings,
                        saved);
    settings.frameWidth = 480;
    settings.writeThumbnail = true;
    settings.audioOnly = false;
    const SavedDialogChoices before = saved;

    // The audio fields, audioOnly and writeThumbnail are set anew, while the frame width of 480
    // stays.
    ASSERT_TRUE(selectProfileAt(settings, 1));
    EXPECT_EQ(settings.profileId, 90110);
    EXPECT_EQ(settings.audioCodecText, "WMA8");
    EXPECT_EQ(settings.audioBitRate, 128000);
    EXPECT_EQ(settings.sampleRate, 44100);
    EXPECT_EQ(settings.channels, 2);
    EXPECT_TRUE(settings.audioOnly);
    EXPECT_FALSE(settings.writeThumbnail);
    EXPECT_EQ(settings.frameWidth, 480);

    ASSERT_TRUE(selectProfileAt(settings, 0));
    EXPECT_EQ(settings.profileId, 90106);
    EXPECT_EQ(settings.audioCodecText, "MP3");
    // The remembered "64 kbps" outlives both selections although the record is back at 128000;
    // selecting does not rewrite the dialog's memory.
    EXPECT_EQ(saved.profileId, before.profileId);
    EXPECT_EQ(saved.audioBitRateText, before.audioBitRateText);

    const ConversionSettings unchanged = settings;
    // The position is one past the end. The call reports false and must leave the record as it
    // was, not half changed.
    EXPECT_FALSE(selectProfileAt(settings, static_cast<int>(outputProfiles().size())));
    EXPECT_EQ(settings.profileId, unchanged.profileId);
    EXPECT_EQ(settings.audioCodecText, unchanged.audioCodecText);
}

TEST(ConversionSettingsRecord, DialogChoicesBecomeNumbersAndAreRemembered) {
    ConversionSettings settings;
    applyStartupDefaults(settings);
    ASSERT_TRUE(selectProfileAt(settings, 1));
    settings.frameWidth = 320;
    settings.frameHeight = 240;
    SavedDialogChoices saved;
    SavedDialogChoices shown = shownTexts("64 kbps", "48000 Hz", "1 Channel Mono", "WMA7");
    shown.profileId = 12345;
    acceptDialogChoices(shown, settings, saved);
    EXPECT_EQ(settings.audioBitRate, 64000);
    EXPECT_EQ(settings.sampleRate, 48000);
    EXPECT_EQ(settings.channels, 1);
    EXPECT_EQ(settings.audioCodecText, "WMA7");
    EXPECT_EQ(settings.videoBitRate, 0);
    EXPECT_EQ(settings.frameWidth, 320); // an empty resolution keeps the size
    EXPECT_EQ(settings.frameHeight, 240);
    EXPECT_EQ(saved.profileId, 90110); // the record's profile, not the shown one
    EXPECT_EQ(saved.encoderText, "WMA7");
    EXPECT_EQ(saved.channelText, "1 Channel Mono");

    // A channel text without a rule keeps the count; empty rates become 0.
    shown = shownTexts("", "", "2 Channel stereo", "");
    // The resolution is the one video text given here; it is split at the star into 640 and 480,
    // replacing 320 and 240.
    shown.resolutionText = "640*480";
    acceptDialogChoices(shown, settings, saved);
    // The 1 comes from the first call: "stereo" with a small s matches no channel text.
    EXPECT_EQ(settings.channels, 1);
    EXPECT_EQ(settings.audioBitRate, 0);
    EXPECT_EQ(settings.sampleRate, 0);
    EXPECT_EQ(settings.frameWidth, 640);
    EXPECT_EQ(settings.frameHeight, 480);
    // Unlike the channel text, an empty encoder text is not skipped: it replaces "WMA7".
    EXPECT_EQ(settings.audioCodecText, "");
}

} // namespace
