// SPDX-License-Identifier: GPL-3.0-or-later
// The exported C functions; each forwards to the process's one player.

#define PLAYERMODULE_BUILDING
#include "PlayerModuleApi.h"

#include "Player.h"

// Hands each call to the one Player, built on first use, which does the locking; the two unnamed
// parameters are ignored.
void PlayerModule_Initialize(PlayerModuleFinishedCallback finished, PlayerModuleValueCallback,
                             const char16_t*) {
    Player::instance().Initialize(finished);
}

void PlayerModule_SetFileName(const char16_t* fileName) {
    // The name is copied during the call, so the caller may free it afterwards; a file already
    // open plays on.
    Player::instance().SetFileName(fileName);
}

int PlayerModule_Open(void) {
    return Player::instance().Open();
}

void PlayerModule_GetMideaType(int* hasPicture, int* hasSound) {
    Player::instance().GetMideaType(hasPicture, hasSound);
}

void PlayerModule_GetFrameSize(int* width, int* height) {
    Player::instance().GetFrameSize(width, height);
}

void PlayerModule_Start(void) {
    Player::instance().Start();
}

void PlayerModule_Pause(void) {
    Player::instance().Pause();
}

void PlayerModule_Stop(void) {
    Player::instance().Stop();
}

void PlayerModule_GetPos(float* position) {
    if (position)
        *position = Player::instance().GetPos();
}

void PlayerModule_SetPos(float position) {
    // NaN and values below 0 count as 0, values above 1 as 1; 0.25 in a 200-second file seeks to
    // 50 seconds.
    Player::instance().SetPos(position);
}

void PlayerModule_GetDuration(double* seconds) {
    if (seconds)
        *seconds = Player::instance().GetDuration();
}

void PlayerModule_GetFrame(unsigned char* buffer, int width, int height) {
    // Rows are packed without padding, so 50 x 40 needs 6000 bytes; a null buffer or a size below
    // 1 writes nothing.
    Player::instance().GetFrame(buffer, width, height);
}

void PlayerModule_SetVolume(int volume) {
    Player::instance().SetVolume(volume);
}

void PlayerModule_GetVolume(int* volume) {
    if (volume)
        *volume = Player::instance().GetVolume();
}

void PlayerModule_Close(void) {
    // The closed session stays listed while its thread winds down; a later Open or Close can then
    // join it.
    Player::instance().Close();
}
