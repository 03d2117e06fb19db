// SPDX-License-Identifier: GPL-3.0-or-later
/* A stand-in player library that lacks PlayerModule_Close; the loader must not use it. */

#define PLAYERMODULE_BUILDING
#include "PlayerModuleApi.h"

// Gives the loader test a library that opens but that must be turned down. Each output pointer is
// set to 7 and PlayerModule_Open returns 7, while the test expects zeros and -1. A call that did
// reach this code would therefore show up in the test.
void PlayerModule_Initialize(PlayerModuleFinishedCallback finished, PlayerModuleValueCallback value,
                             const char16_t* text) {
    (void)finished;
    (void)value;
    (void)text;
}
void PlayerModule_SetFileName(const char16_t* fileName) {
    (void)fileName;
}
int PlayerModule_Open(void) {
    return 7;
}
void PlayerModule_GetMideaType(int* hasPicture, int* hasSound) {
    *hasPicture = 7;
    *hasSound = 7;
}
void PlayerModule_GetFrameSize(int* width, int* height) {
    *width = 7;
    *height = 7;
}
void PlayerModule_Start(void) {}
void PlayerModule_Pause(void) {}
void PlayerModule_Stop(void) {}
void PlayerModule_GetPos(float* position) {
    *position = 7;
}
void PlayerModule_SetPos(float position) {
    (void)position;
}
void PlayerModule_GetDuration(double* seconds) {
    *seconds = 7;
}
void PlayerModule_GetFrame(unsigned char* buffer, int width, int height) {
    (void)width;
    (void)height;
    // One byte is enough: the test compares its whole picture with the fill value.
    buffer[0] = 7;
}
void PlayerModule_SetVolume(int volume) {
    (void)volume;
}
void PlayerModule_GetVolume(int* volume) {
    *volume = 7;
}
