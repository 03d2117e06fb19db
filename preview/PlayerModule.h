// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview player library, loaded at run time: libPlayerModule.so from the program's
// folder, otherwise through the normal library search. Its 15 functions are offered under
// their own names. Without the library, or with one that lacks any of them, every call does
// nothing: Open answers -1 and the outputs are zero. One player serves the process; call
// from the user-interface thread only.

#include "PlayerModuleApi.h"

#include <QString>

class PlayerModule {
  public:
    using FinishedCallback = PlayerModuleFinishedCallback;
    using ValueCallback = PlayerModuleValueCallback;

    // The first call of any function below loads the library this way if nothing was loaded.
    static bool load();
    // Binds to the library at exactly this path instead; a failure leaves every call inert.
    static bool load(const QString& libraryPath);
    static bool isLoaded();

    static void Initialize(FinishedCallback finished, ValueCallback value, const char16_t* text);
    static void SetFileName(const char16_t* fileName);
    static int Open();
    static void GetMideaType(int* hasPicture, int* hasSound);
    static void GetFrameSize(int* width, int* height);
    static void Start();
    static void Pause();
    static void Stop();
    static void GetPos(float* position);
    static void SetPos(float position);
    static void GetDuration(double* seconds);
    static void GetFrame(unsigned char* buffer, int width, int height);
    static void SetVolume(int volume);
    static void GetVolume(int* volume);
    static void Close();

    PlayerModule() = delete;
};
