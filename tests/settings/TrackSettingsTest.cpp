// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackSettings.h"

#include "AVConvert.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "IniFile.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fstream>

// Takes two flags, trimSilence and hiddenTrack, through an ini file. Each case overwrites the same
// file, reads it into a record and follows trimSilence on into the engine. The last part writes a
// record and reads it back into a fresh one.
TEST(TrackSettings, ComeFromTheirOwnSectionAndGoBackIntoIt) {
    fixture::TempFolder folder;
    const std::string path = folder.file("Path_Registration.ini");
    // Case, spaces and CRLF must not matter, but yes does not count as on, nor does a key under
    // Info.
    const struct {
        const char* text;
        bool trim;
        bool hidden;
    } cases[] = {
        {"[Info]\nPath=/music\n", false, false},
        {"[Tracks]\nTrimSilence=1\n", true, false},
        {"[tracks]\r\nhiddentrack = 1\r\n", false, true},
        {"[Tracks]\nTrimSilence=yes\nHiddenTrack=0\n", false, false},
        {"[Info]\nTrimSilence=1\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ConversionSettings settings;
        settings.trimSilence = settings.hiddenTrack = true; // a file decides, not the record
        readTrackSettings(IniFile(path), settings);
        EXPECT_EQ(settings.trimSilence, c.trim);
        EXPECT_EQ(settings.hiddenTrack, c.hidden);
        AVConvert engine;
        transferToEngine(settings, engine);
        EXPECT_EQ(engine.trimSilence, c.trim);
    }
    // With no Tracks section yet, the write has to add one and leave the Info entry alone.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[Info]\nPath=/music\n";
    ConversionSettings chosen;
    chosen.hiddenTrack = true;
    ASSERT_TRUE(writeTrackSettings(IniFile(path), chosen));
    ConversionSettings read;
    readTrackSettings(IniFile(path), read);
    EXPECT_FALSE(read.trimSilence);
    EXPECT_TRUE(read.hiddenTrack);
    EXPECT_EQ(IniFile(path).value("Info", "Path"), "/music");
}
