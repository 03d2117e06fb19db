// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodingSettings.h"
#include "AVConvert.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "IniFile.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fstream>

// Checks how the [Encoding] section of an ini file reaches the settings record and how the job
// count is written back. Each case writes a file, presets the record and reads; an entry that is
// absent, in another section or unusable must leave the preset standing. The split flag is then
// followed on into the engine.
TEST(EncodingSettings, SplitLongFilesComesFromItsOwnSection) {
    fixture::TempFolder folder;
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
        // Leaves no file from the previous pass, so a null text really tests a missing one.
        std::filesystem::remove(path);
        if (c.text)
            std::ofstream(path, std::ios::binary) << c.text;
        ConversionSettings settings;
        settings.splitLongFiles = c.recordBefore;
        readEncodingSettings(IniFile(path), settings);
        EXPECT_EQ(settings.splitLongFiles, c.recordAfter);

        AVConvert engine;
        // Starts at the opposite value, so a match can only come from the transfer.
        engine.splitLongFiles = !c.recordAfter;
        transferToEngine(settings, engine);
        EXPECT_EQ(engine.splitLongFiles, c.recordAfter);
    }
}

TEST(EncodingSettings, JobsComeFromTheSameSectionAndGoBackIntoIt) {
    fixture::TempFolder folder;
    const std::string path = folder.file("Path_Registration.ini");
    const struct {
        const char* text;
        // 0 is accepted, while 65 is refused and not lowered to a limit. 99999999999 does not fit
        // a 32-bit int and must not wrap into range.
        int after; // the record held 7 before
    } cases[] = {
        {"[Info]\nPath=/music\n", 7},      {"[Encoding]\nJobs=4\n", 4},
        {"[Encoding]\nJobs=1\n", 1},       {"[Encoding]\nJobs=0\n", 0},
        {"[Encoding]\nJobs=-2\n", 7},      {"[Encoding]\nJobs=four\n", 7},
        {"[Encoding]\nJobs=65\n", 7},      {"[Encoding]\nJobs=99999999999\n", 7},
        {"[Encoding]\nJobs=\n", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ConversionSettings settings;
        // No case writes 7, so finding it means the entry was ignored.
        settings.jobs = 7;
        readEncodingSettings(IniFile(path), settings);
        EXPECT_EQ(settings.jobs, c.after);
    }
    // Written beside the folder's entry, which stays; read back as written.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[Info]\nPath=/music\n";
    // Each IniFile here is built anew from the path, so the checks see what reached the disk.
    ASSERT_TRUE(writeEncodingJobs(IniFile(path), 3));
    ConversionSettings settings;
    readEncodingSettings(IniFile(path), settings);
    EXPECT_EQ(settings.jobs, 3);
    EXPECT_EQ(IniFile(path).value("Info", "Path"), "/music");
}
