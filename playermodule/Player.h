// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one player of the process behind the C interface. Every call is safe from any thread,
// the finished callback's own included: a lock guards the file name and the open session,
// and each call works on its own reference to the session, so a Close or Open made
// meanwhile cannot free it under the call.

#include "PictureScaler.h"
#include "PlayerModuleApi.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PlaybackSession;

class Player {
  public:
    static Player& instance();
    ~Player();

    void Initialize(PlayerModuleFinishedCallback finished);
    void SetFileName(const char16_t* name);
    int Open();
    void GetMideaType(int* hasPicture, int* hasSound) const;
    void GetFrameSize(int* width, int* height) const;
    void Start();
    void Pause();
    void Stop();
    float GetPos() const;
    void SetPos(float position);
    double GetDuration() const;
    void GetFrame(unsigned char* buffer, int width, int height);
    void SetVolume(int level);
    int GetVolume() const;
    void Close();

    // The longest name SetFileName takes, in UTF-16 units with the terminator.
    static constexpr int fileNameCapacity = 260;

  private:
    Player() = default;
    std::shared_ptr<PlaybackSession> current() const;
    void callFinished();
    void closeLocked();
    void reapLocked();
    void waitForClosingLocked();
    void makeRoomForDeviceLocked();

    mutable std::mutex mutex; // guards the four members below
    std::string fileName;     // UTF-8; empty when the last name was missing, too long or malformed
    std::shared_ptr<PlaybackSession> session;
    // Closed sessions whose threads are still releasing their file and device.
    std::vector<std::shared_ptr<PlaybackSession>> closed;
    // SDL's audio starts with the first Open and stays up while the library is loaded:
    // starting and stopping it per file is slow and not safe beside another thread's device.
    bool audioStarted = false;

    std::atomic<PlayerModuleFinishedCallback> finishedCallback{nullptr};
    std::atomic<int> volume{65535};
    std::mutex scalerMutex;
    PictureScaler scaler;
};
