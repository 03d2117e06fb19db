// SPDX-License-Identifier: GPL-3.0-or-later
// The loader: binding to the real library beside the program, and staying inert when the
// library or one of its functions is missing.

#include "PlayerModule.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace {

// Every call must return normally and leave zero outputs, the picture buffer untouched.
void expectInert() {
    EXPECT_FALSE(PlayerModule::isLoaded());
    PlayerModule::Initialize(nullptr, nullptr, u"Sorvanta");
    PlayerModule::SetFileName(u"/nowhere/tone.wav");
    EXPECT_EQ(PlayerModule::Open(), -1);
    // Starting at -1 makes a later zero prove that the call wrote it; an output left alone would
    // fail the checks below.
    int hasPicture = -1, hasSound = -1, width = -1, height = -1, volume = -1;
    float position = -1;
    double seconds = -1;
    PlayerModule::GetMideaType(&hasPicture, &hasSound);
    PlayerModule::GetFrameSize(&width, &height);
    PlayerModule::Start();
    PlayerModule::Pause();
    PlayerModule::SetPos(0.5f);
    PlayerModule::GetPos(&position);
    PlayerModule::GetDuration(&seconds);
    // Three bytes for each pixel of a 4 by 3 picture, 36 in all. The fill is neither 0 nor the 7
    // that the incomplete library writes, so clearing the buffer shows as well as drawing into it.
    std::vector<unsigned char> picture(4 * 3 * 3, 0x55);
    PlayerModule::GetFrame(picture.data(), 4, 3);
    PlayerModule::SetVolume(1000);
    PlayerModule::GetVolume(&volume);
    PlayerModule::Stop();
    PlayerModule::Close();
    EXPECT_EQ(hasPicture, 0);
    EXPECT_EQ(hasSound, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(position, 0.0f);
    EXPECT_EQ(seconds, 0.0);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(picture, std::vector<unsigned char>(picture.size(), 0x55));
}

TEST(PlayerModuleLoader, MissingLibraryMakesEveryCallHarmless) {
    EXPECT_FALSE(PlayerModule::load("/nowhere/libPlayerModule.so"));
    expectInert();
}

TEST(PlayerModuleLoader, LibraryLackingAFunctionIsNotUsed) {
    // This file exists, unlike the one above, so the refusal has to come from the function lookup.
    // Functions found before the gap must not stay bound, or 7 would come back.
    EXPECT_FALSE(PlayerModule::load(INCOMPLETE_PLAYER_LIBRARY));
    expectInert();
}

TEST(PlayerModuleLoader, FindsTheLibraryBesideTheProgram) {
    ASSERT_TRUE(PlayerModule::load());
    EXPECT_TRUE(PlayerModule::isLoaded());
    QTemporaryDir folder;
    // The space and the accent check that the name survives as UTF-16; in the shell command the
    // quotes hold it together.
    const QString tone = folder.filePath("tone é.wav");
    const QString command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=1 '" + tone + "'";
    ASSERT_EQ(std::system(command.toUtf8().constData()), 0);
    PlayerModule::SetFileName(reinterpret_cast<const char16_t*>(tone.utf16()));
    EXPECT_EQ(PlayerModule::Open(), 0);
    double seconds = 0;
    PlayerModule::GetDuration(&seconds);
    EXPECT_NEAR(seconds, 1.0, 0.01);
    int volume = 0;
    PlayerModule::SetVolume(1234);
    PlayerModule::GetVolume(&volume);
    EXPECT_EQ(volume, 1234);
    PlayerModule::Close();
    // The volume outlives the closed file, so it goes back to full for tests that run later in the
    // same process.
    PlayerModule::SetVolume(65535);
}

} // namespace
