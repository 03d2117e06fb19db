#pragma once
// The one player of the process behind the C interface. Every call comes from the
// user-interface thread; only the finished callback runs elsewhere.

#include "PictureScaler.h"
#include "PlayerModuleApi.h"

#include <atomic>
#include <memory>
#include <string>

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
    void callFinished();

    std::string fileName; // UTF-8; empty when the last name was missing, too long or malformed
    std::atomic<PlayerModuleFinishedCallback> finishedCallback{nullptr};
    std::atomic<int> volume{65535};
    std::shared_ptr<PlaybackSession> session;
    PictureScaler scaler;
};
