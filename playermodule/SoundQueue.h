// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decoded sound waiting for the device, placed on a time line in frames from the last
// seek, and the clock that tells what is being heard: the device's progress when a device
// plays the sound, the wall clock otherwise. Not locked itself: the session calls it under
// its own lock, from the decode thread, the device's thread and the caller's.

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

class SoundQueue {
  public:
    using Clock = std::chrono::steady_clock;

    // The output format; `deviceLag` is the sound still queued after the device when it
    // asks for more (in the sound server or the card). Without a device the clock runs on
    // the wall clock and the sound is dropped as it passes.
    void configure(bool hasSound, int rate, int channels, bool withDevice, int64_t deviceLag);
    int rate() const { return outRate; }
    int channels() const { return outChannels; }

    void start();
    void pause();
    bool running() const { return playing; }
    // The time line starts again at `at` seconds, empty, its clock waiting for sound.
    void restart(double at);

    // Seconds of the file being heard now.
    double clock() const;
    // Drops sound the wall clock has passed, when no device plays it.
    void dropPlayed();
    // Less than a quarter second is queued ahead of the device before the input's end.
    bool starving(bool inputEnded) const;
    // Less than a second is queued ahead: the decoder may add more.
    bool hasRoom() const;
    // Places a piece of sound at its time stamp in seconds (-1: none, right after the
    // queued sound).
    void place(std::vector<int16_t> samples, double pts);
    // Fills `frames` of the device's buffer from the time line and advances the device clock;
    // silence where the time line has none, or while `playable` is false or paused.
    void mix(int16_t* out, int frames, int32_t level, bool playable);

    bool empty() const { return sound.empty(); }
    // Where the queued sound ends, in seconds of the file.
    double endSeconds() const { return basePts + double(soundEnd) / outRate; }
    // The file has no sound here: the clock runs on over silence.
    void markMissing();
    // No more sound comes: the clock no longer waits for it.
    void stopWaiting() { waitingForSound = false; }
    // Frees the queued sound.
    void release();

  private:
    // Decoded sound of the output format, placed on the time line in frames from basePts.
    struct Piece {
        int64_t start;
        std::vector<int16_t> samples;
        size_t used = 0; // frames already played or dropped
        int64_t frames(int channels) const { return int64_t(samples.size()) / channels; }
    };

    int64_t deviceFrame() const;
    double wallElapsed() const;
    void dropBefore(int64_t frame);

    bool soundExpected = false;
    int outRate = 0;
    int outChannels = 0;
    bool useDevice = false;
    int64_t queuedAfterDevice = 0;

    double basePts = 0; // the time at frame 0 of the time line (the last seek)
    std::deque<Piece> sound;
    int64_t soundEnd = 0; // frame just after the last queued piece
    // The device clock: frames handed to the device, and for the position, what it had
    // played at its last request and how much that request gave it.
    int64_t handedFrames = 0;
    int64_t playedAtRequest = 0;
    int64_t givenAtRequest = 0;
    int64_t handedAtStart = 0; // what had been handed when playing last started
    Clock::time_point requestTime{};
    // Right after opening or seeking, the clock waits for the first sound, unless the file
    // has none here.
    bool waitingForSound = true;
    bool soundMissing = false;
    bool playing = false;
    Clock::time_point runStart{};
    double wallAccumulated = 0;
};
