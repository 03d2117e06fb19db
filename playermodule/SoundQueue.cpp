// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// About a second of sound is decoded ahead of the clock.
constexpr double soundAheadSeconds = 1.0;
// Time stamps of sound this close to where the queued sound ends are taken as continuous.
constexpr double placementTolerance = 0.02;

} // namespace

void SoundQueue::configure(bool hasSound, int rate, int channels, bool withDevice,
                           int64_t deviceLag) {
    soundExpected = hasSound;
    outRate = rate;
    outChannels = channels;
    useDevice = withDevice;
    queuedAfterDevice = deviceLag;
}

void SoundQueue::start() {
    if (playing)
        return;
    playing = true;
    runStart = Clock::now();
    playedAtRequest = handedFrames;
    givenAtRequest = 0;
    handedAtStart = handedFrames;
    requestTime = runStart;
}

void SoundQueue::pause() {
    if (!playing)
        return;
    wallAccumulated = wallElapsed();
    playing = false;
}

void SoundQueue::restart(double at) {
    basePts = at;
    sound.clear();
    soundEnd = 0;
    handedFrames = 0;
    playedAtRequest = 0;
    givenAtRequest = 0;
    handedAtStart = 0;
    requestTime = Clock::now();
    waitingForSound = true;
    soundMissing = false;
    wallAccumulated = 0;
    runStart = requestTime;
}

double SoundQueue::wallElapsed() const {
    if (!playing)
        return wallAccumulated;
    return wallAccumulated + std::chrono::duration<double>(Clock::now() - runStart).count();
}

// What is heard now. The device plays what it was given at its last request over the time
// until its next one, so the clock moves on from what it had played then, by the time since,
// up to what it was given, less what is still queued after the device. Paused, everything
// given is heard (the device plays out what it holds), and playing again never goes back.
double SoundQueue::clock() const {
    if (!useDevice)
        return basePts + wallElapsed();
    int64_t heard = handedFrames;
    if (playing) {
        const double since = std::chrono::duration<double>(Clock::now() - requestTime).count();
        heard = std::max(handedAtStart, playedAtRequest - queuedAfterDevice +
                                            std::min(givenAtRequest, int64_t(since * outRate)));
    }
    return basePts + double(heard) / outRate;
}

// The frame of the time line the device takes next.
int64_t SoundQueue::deviceFrame() const {
    if (useDevice)
        return handedFrames;
    return int64_t(wallElapsed() * outRate);
}

void SoundQueue::dropPlayed() {
    if (!useDevice && soundExpected)
        dropBefore(deviceFrame());
}

void SoundQueue::dropBefore(int64_t frame) {
    while (!sound.empty()) {
        Piece& piece = sound.front();
        const int64_t end = piece.start + piece.frames(outChannels);
        if (end <= frame) {
            sound.pop_front();
            continue;
        }
        if (piece.start + int64_t(piece.used) < frame)
            piece.used = size_t(frame - piece.start);
        break;
    }
}

bool SoundQueue::starving(bool inputEnded) const {
    return soundExpected && !inputEnded && !soundMissing && soundEnd - deviceFrame() < outRate / 4;
}

bool SoundQueue::hasRoom() const {
    return soundEnd - deviceFrame() < int64_t(outRate) * soundAheadSeconds;
}

// A gap before the piece stays silent and a part that overlaps sound already queued (or lies
// before a seek's target) is dropped. Small differences are taken as continuous sound.
// Pieces of any length are taken whole, so one long packet never holds up the pictures.
void SoundQueue::place(std::vector<int16_t> samples, double pts) {
    const int64_t frames = int64_t(samples.size()) / outChannels;
    int64_t start = soundEnd;
    if (pts > -1) {
        const int64_t stamped = std::llround((pts - basePts) * outRate);
        if (std::abs(stamped - soundEnd) > std::llround(placementTolerance * outRate))
            start = stamped;
    }
    Piece piece{start, std::move(samples)};
    if (start < soundEnd)
        piece.used = size_t(std::min(frames, soundEnd - start));
    if (int64_t(piece.used) >= frames)
        return;
    soundEnd = start + frames;
    sound.push_back(std::move(piece));
    waitingForSound = false;
    soundMissing = false;
}

void SoundQueue::markMissing() {
    soundMissing = true;
    waitingForSound = false;
}

// The device asks for the next `frames`: the sound due at the clock, silence where the time
// line has none (a gap, or sound that has ended), and late sound is skipped. The clock only
// waits while the first sound after opening or seeking is still being decoded.
void SoundQueue::mix(int16_t* out, int frames, int32_t level, bool playable) {
    const size_t channels = size_t(outChannels);
    int64_t given = 0;
    const int64_t before = handedFrames;
    if (playing && playable) {
        int64_t at = handedFrames;
        while (given < frames) {
            if (sound.empty()) {
                if (!waitingForSound) {
                    std::memset(out + given * channels, 0,
                                size_t(frames - given) * channels * sizeof(int16_t));
                    at += frames - given;
                    given = frames;
                }
                break;
            }
            Piece& piece = sound.front();
            const int64_t next = piece.start + int64_t(piece.used);
            const int64_t left = piece.frames(outChannels) - int64_t(piece.used);
            if (next < at) {
                piece.used += size_t(std::min(left, at - next));
            } else if (next > at) {
                const int64_t run = std::min<int64_t>(frames - given, next - at);
                std::memset(out + given * channels, 0, size_t(run) * channels * sizeof(int16_t));
                given += run;
                at += run;
            } else {
                const int64_t run = std::min<int64_t>(frames - given, left);
                const int16_t* from = piece.samples.data() + piece.used * channels;
                int16_t* to = out + given * channels;
                for (size_t i = 0; i < size_t(run) * channels; ++i)
                    to[i] = int16_t(int32_t(from[i]) * level / 65535);
                piece.used += size_t(run);
                given += run;
                at += run;
            }
            if (int64_t(piece.used) >= piece.frames(outChannels))
                sound.pop_front();
        }
        handedFrames = at;
    }
    playedAtRequest = before;
    givenAtRequest = handedFrames - before;
    requestTime = Clock::now();
    // What was not handed (paused, or waiting for the first sound) is silence the clock
    // does not count.
    std::memset(out + given * channels, 0, size_t(frames - given) * channels * sizeof(int16_t));
}

void SoundQueue::release() {
    std::deque<Piece>().swap(sound);
}
