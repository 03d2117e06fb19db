// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodingSettings.h"
#include "AVConvert.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "IniFile.h"
#include "MediaFixture.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"
#include "SettingsLists.h"

#include <gtest/gtest.h>

#include <fstream>

// Checks how the [Encoding] section is read into a ConversionSettings record and written back,
// using real ini files in a temporary folder. A table row supplies the file's text, a record that
// already holds known values goes through the reader, and the checks tell which values were
// replaced. An entry the reader cannot use has to leave its part of the record as it was. The
// split flag is followed one step further, through transferToEngine into the engine, while the job
// count and the dialog's choices also make the round trip through their writers.
TEST(EncodingSettings, SplitLongFilesComesFromItsOwnSection) {
    fixture::TempFolder folder;
    // Where the file should win, the record starts with the opposite value, so 0 over true and 1
    // over false show a real change. Rows with equal values show the record left alone: "no" is
    // not taken as 0, and the key under [Info] does not count.
    const struct {
        const char* text; // nullptr: no settings file
        bool recordBefore;
        bool recordAfter;
    } cases[] = {
        {nullptr, true, true},
        {"[Info]\nPath=/music\n", true, true},
        {"[Info]\nPath=/music\n[Encoding]\nSplitLongFiles=0\n", true, false},
        {"[ENCODING]\r\nsplitlongfiles = 0\r\n", true, false},
        {"[Encoding]\nSplitLongFiles=1\n", false, true},
        {"[Encoding]\nSplitLongFiles=no\n", true, true},
        {"[Info]\nSplitLongFiles=0\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        const std::string path = folder.file("Path_Registration.ini");
        // All rows share one path, so a file from an earlier row must go first or the row without
        // a file would read that instead, wherever it stands in the table.
        std::filesystem::remove(path);
        if (c.text)
            std::ofstream(path, std::ios::binary) << c.text;
        ConversionSettings settings;
        settings.splitLongFiles = c.recordBefore;
        readEncodingSettings(IniFile(path), settings);
        EXPECT_EQ(settings.splitLongFiles, c.recordAfter);

        AVConvert engine;
        // The engine starts with the opposite value, so the check passes only if the transfer
        // really writes the flag.
        engine.splitLongFiles = !c.recordAfter;
        transferToEngine(settings, engine);
        EXPECT_EQ(engine.splitLongFiles, c.recordAfter);
    }
}

// Counts such as 0, 1 and 4 are taken, 0 being a valid value of its own. A negative count, 65, a
// number too large for int, a word and an empty value are refused.
TEST(EncodingSettings, JobsComeFromTheSameSectionAndGoBackIntoIt) {
    fixture::TempFolder folder;
    const std::string path = folder.file("Path_Registration.ini");
    const struct {
        const char* text;
        int after; // the record held 7 before
    } cases[] = {
        {"[Info]\nPath=/music\n", 7}, {"[Encoding]\nJobs=4\n", 4},
        {"[Encoding]\nJobs=1\n", 1},  {"[Encoding]\nJobs=0\n", 0},
        {"[Encoding]\nJobs=-2\n", 7}, {"[Encoding]\nJobs=four\n", 7},
        {"[Encoding]\nJobs=65\n", 7}, {"[Encoding]\nJobs=99999999999\n", 7},
        {"[Encoding]\nJobs=\n", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ConversionSettings settings;
        // No row's text contains 7, so finding it afterwards means the reader took nothing from
        // the file.
        settings.jobs = 7;
        readEncodingSettings(IniFile(path), settings);
        EXPECT_EQ(settings.jobs, c.after);
    }
    // Written beside the folder's entry, which stays; read back as written.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[Info]\nPath=/music\n";
    // The last row left an [Encoding] section behind, so the file was reset to [Info] alone and
    // the writer has to add the section itself.
    ASSERT_TRUE(writeEncodingJobs(IniFile(path), 3));
    ConversionSettings settings;
    readEncodingSettings(IniFile(path), settings);
    EXPECT_EQ(settings.jobs, 3);
    EXPECT_EQ(IniFile(path).value("Info", "Path"), "/music");
}

// The profile and the dialog's texts come back as the dialog's OK left them; texts the
// dialog would not offer for that profile leave the profile's own defaults.
TEST(EncodingSettings, RememberedChoicesComeBackOnlyWhereTheDialogOffersThem) {
    fixture::TempFolder folder;
    const std::string path = folder.file("Path_Registration.ini");
    // The profile and its texts are judged separately, but the texts stand or fall together. With
    // "999 kbps" the WMA profile is still selected, yet 32000 Hz and mono are dropped too, which
    // leaves WMA8, 128000, 44100 and 2. A missing text has the same effect.
    const struct {
        const char* text;
        int position;        // the selector position read; -1: none
        const char* encoder; // the record's afterwards
        int bitRate, rate, channels, quality;
    } cases[] = {
        {"[Encoding]\nJobs=2\n", -1, "MP3", 128000, 44100, 2, -1},
        {"[Encoding]\nProfile=nope\nEncoder=WMA7\n", -1, "MP3", 128000, 44100, 2, -1},
        {"[encoding]\nprofile=wma\nencoder=WMA7\nbitrate=64 kbps\nsamplerate=32000 Hz\n"
         "channels=1 Channel Mono\n",
         1, "WMA7", 64000, 32000, 1, -1},
        {"[Encoding]\nProfile=wma\nEncoder=WMA7\nBitRate=999 kbps\nSampleRate=32000 Hz\n"
         "Channels=1 Channel Mono\n",
         1, "WMA8", 128000, 44100, 2, -1},
        {"[Encoding]\nProfile=wma\nEncoder=MP3\nBitRate=64 kbps\nSampleRate=32000 Hz\n"
         "Channels=1 Channel Mono\n",
         1, "WMA8", 128000, 44100, 2, -1},
        {"[Encoding]\nProfile=wma\nEncoder=WMA7\nBitRate=64 kbps\n", 1, "WMA8", 128000, 44100, 2,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ConversionSettings settings;
        applyStartupDefaults(settings);
        SavedDialogChoices saved;
        EXPECT_EQ(readEncodingChoices(IniFile(path), settings, saved), c.position);
        EXPECT_EQ(settings.audioCodecText, c.encoder);
        EXPECT_EQ(settings.audioBitRate, c.bitRate);
        EXPECT_EQ(settings.sampleRate, c.rate);
        EXPECT_EQ(settings.channels, c.channels);
        EXPECT_EQ(settings.audioQuality, c.quality);
        // Only the row whose texts are accepted has a rate other than 128000, so the rate serves
        // as its mark. An added row that has 128 kbps accepted would need another condition here.
        EXPECT_EQ(choicesInForce(saved, settings), c.position >= 0 && c.bitRate != 128000);
    }

    // Every profile's own defaults go back and forth, WAV's empty bit rate and the copy's
    // empty lists included.
    for (const OutputProfile& profile : outputProfiles()) {
        SCOPED_TRACE(profile.commandName);
        // Without this, entries written for the previous profile could satisfy the checks of this
        // one.
        std::filesystem::remove(path);
        ConversionSettings settings;
        applyStartupDefaults(settings);
        selectProfileAt(settings, profile.selectorPosition);
        const SettingsLists::EncoderLists* lists =
            SettingsLists::encoderLists(profile.selectionEncoder);
        ASSERT_NE(lists, nullptr);
        // An index outside the list gives an empty text, which covers -1 as well as any index into
        // an empty list.
        const auto item = [](std::span<const std::string_view> items, int index) {
            return index >= 0 && index < static_cast<int>(items.size()) ? std::string(items[index])
                                                                        : std::string();
        };
        SavedDialogChoices shown;
        shown.encoderText = profile.selectionEncoder;
        shown.audioBitRateText = item(lists->bitRates, lists->bitRateIndex);
        shown.sampleRateText = item(lists->sampleRates, lists->sampleRateIndex);
        shown.channelText = item(lists->channels, lists->channelIndex);
        // The profile id was never put into shown, so the id read back below has to come from
        // settings.
        ASSERT_TRUE(writeEncodingChoices(IniFile(path), settings, &shown));
        ConversionSettings read;
        applyStartupDefaults(read);
        SavedDialogChoices saved;
        EXPECT_EQ(readEncodingChoices(IniFile(path), read, saved), profile.selectorPosition);
        EXPECT_EQ(read.profileId, profile.profileId);
        EXPECT_EQ(saved.encoderText, shown.encoderText);
        EXPECT_EQ(saved.profileId, profile.profileId);
    }
}
