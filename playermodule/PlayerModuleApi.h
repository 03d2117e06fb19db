// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The C interface of the preview player library (libPlayerModule.so). One player serves the
// whole process. Every function is safe to call from any thread, at any time, also while
// another thread is inside one; the program calls them from its user-interface thread and
// the player calls the finished callback from a thread of its own. No function waits for a
// file's playing: Close returns at once, and Open takes as long as reading the file's headers
// and opening the sound device, plus, right after Closes, the time the closed files' devices
// take to drain (about 50 ms, on SDL drivers that hold one device at a time). Calls made on
// other threads meanwhile wait for the Open.

#ifdef __cplusplus
#include <cstdint>
#define PLAYERMODULE_EXTERN_C extern "C"
#else
#include <stdint.h>
#include <uchar.h>
#define PLAYERMODULE_EXTERN_C
#endif

#if defined(PLAYERMODULE_BUILDING)
#define PLAYERMODULE_API PLAYERMODULE_EXTERN_C __attribute__((visibility("default")))
#else
#define PLAYERMODULE_API PLAYERMODULE_EXTERN_C
#endif

// Called once each time playback reaches the end, from the player's thread, holding no lock
// of the player. It may call any function below itself, Open and Close included (Open then
// plays the next file on a new thread; the finished file is released once the callback has
// returned). It may also block until another thread, such as the user-interface thread, has
// handled the event, and that thread may call any function below meanwhile. It must return
// in the end: the finished file's thread ends only then.
typedef void (*PlayerModuleFinishedCallback)(void);
// Accepted for the interface's sake and never called.
typedef void (*PlayerModuleValueCallback)(int32_t value);

// Binds the player; a later call replaces the finished callback. The text is not used.
PLAYERMODULE_API void PlayerModule_Initialize(PlayerModuleFinishedCallback finished,
                                              PlayerModuleValueCallback value,
                                              const char16_t* text);
// At most 260 UTF-16 units with the terminator; a longer or missing name fails the next Open.
PLAYERMODULE_API void PlayerModule_SetFileName(const char16_t* fileName);
// Closes any open file, then opens the named one paused at position 0: -1 when it is missing,
// is not media or has neither sound nor pictures, 0 on success.
PLAYERMODULE_API int PlayerModule_Open(void);
// hasPicture: nonzero for a video stream (never for a cover picture); hasSound: nonzero with
// sound.
PLAYERMODULE_API void PlayerModule_GetMideaType(int* hasPicture, int* hasSound);
// The video's picture size; for a file of sound with a cover picture, the cover's (which
// GetFrame then gives); 0 x 0 with neither.
PLAYERMODULE_API void PlayerModule_GetFrameSize(int* width, int* height);
PLAYERMODULE_API void PlayerModule_Start(void);
PLAYERMODULE_API void PlayerModule_Pause(void);
// Back to position 0, paused.
PLAYERMODULE_API void PlayerModule_Stop(void);
// Position as a fraction of the duration, 0.0 to 1.0 (1.0 once playback has finished).
PLAYERMODULE_API void PlayerModule_GetPos(float* position);
PLAYERMODULE_API void PlayerModule_SetPos(float position);
PLAYERMODULE_API void PlayerModule_GetDuration(double* seconds);
// width x height pixels of blue, green, red, bottom row first, the picture due now (or the
// cover picture) scaled to the asked size; black when there is none.
PLAYERMODULE_API void PlayerModule_GetFrame(unsigned char* buffer, int width, int height);
// 0 (silent) to 65535 (full level), linear; values outside are clamped.
PLAYERMODULE_API void PlayerModule_SetVolume(int volume);
PLAYERMODULE_API void PlayerModule_GetVolume(int* volume);
// Releases the open file and returns at once (the player's thread closes the file and the
// sound device right after); harmless with none open.
PLAYERMODULE_API void PlayerModule_Close(void);
