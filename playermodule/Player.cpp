// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"

#include "PlaybackSession.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// UTF-16 to UTF-8; empty for unpaired surrogates, so a malformed name opens nothing.
std::string utf8FromUtf16(const char16_t* text, size_t length) {
    std::string result;
    result.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= length || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return {};
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return {};
        }
        if (code < 0x80) {
            result += char(code);
        } else if (code < 0x800) {
            result += char(0xC0 | (code >> 6));
            result += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += char(0xE0 | (code >> 12));
            result += char(0x80 | ((code >> 6) & 0x3F));
            result += char(0x80 | (code & 0x3F));
        } else {
            result += char(0xF0 | (code >> 18));
            result += char(0x80 | ((code >> 12) & 0x3F));
            result += char(0x80 | ((code >> 6) & 0x3F));
            result += char(0x80 | (code & 0x3F));
        }
    }
    return result;
}

// SDL's audio also starts its event loop, which by default takes over SIGINT and SIGTERM:
// the program must still end on Ctrl-C, kill and logging out.
bool startAudio() {
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

} // namespace

Player& Player::instance() {
    static Player player;
    return player;
}

// The library is being unloaded: every session thread must be gone first, except one still
// inside the finished callback, which may be waiting for the very thread unloading us.
Player::~Player() {
    std::vector<std::shared_ptr<PlaybackSession>> ending;
    {
        std::lock_guard lock(mutex);
        closeLocked();
        ending.swap(closed);
    }
    bool left = false;
    for (const auto& old : ending) {
        if (!old->threadFinished() && old->threadInCallback()) {
            old->detach();
            left = true;
        } else {
            old->join();
        }
    }
    if (audioStarted && !left)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<PlaybackSession> Player::current() const {
    std::lock_guard lock(mutex);
    return session;
}

void Player::Initialize(PlayerModuleFinishedCallback finished) {
    finishedCallback.store(finished);
}

void Player::SetFileName(const char16_t* name) {
    std::string named;
    if (name) {
        // The terminator must come within the capacity; nothing past it is read.
        size_t length = 0;
        while (length < size_t(fileNameCapacity) && name[length] != 0)
            ++length;
        if (length > 0 && length < size_t(fileNameCapacity)) {
            try {
                named = utf8FromUtf16(name, length);
            } catch (...) {
                named.clear();
            }
        }
    }
    std::lock_guard lock(mutex);
    fileName.swap(named);
}

// Opening holds the lock, so calls from other threads wait for the new file rather than
// meet none.
int Player::Open() {
    std::lock_guard lock(mutex);
    closeLocked();
    reapLocked();
    waitForClosingLocked();
    if (fileName.empty())
        return -1;
    // No exception may cross the C interface; running out of threads or memory fails Open.
    try {
        if (!audioStarted)
            audioStarted = startAudio();
        session = PlaybackSession::open(
            fileName, &volume, audioStarted, [this] { makeRoomForDeviceLocked(); },
            [this] { callFinished(); });
    } catch (...) {
        session.reset();
    }
    return session ? 0 : -1;
}

// Runs on the decode thread: the callback bound at this moment is the one called.
void Player::callFinished() {
    if (const PlayerModuleFinishedCallback callback = finishedCallback.load())
        callback();
}

void Player::GetMideaType(int* hasPicture, int* hasSound) const {
    const auto open = current();
    if (hasPicture)
        *hasPicture = open && open->hasMovingPictures() ? 1 : 0;
    if (hasSound)
        *hasSound = open && open->hasSound() ? 1 : 0;
}

void Player::GetFrameSize(int* width, int* height) const {
    const auto open = current();
    if (width)
        *width = open ? open->pictureWidth() : 0;
    if (height)
        *height = open ? open->pictureHeight() : 0;
}

void Player::Start() {
    if (const auto open = current())
        open->Start();
}

void Player::Pause() {
    if (const auto open = current())
        open->Pause();
}

void Player::Stop() {
    if (const auto open = current())
        open->Stop();
}

float Player::GetPos() const {
    const auto open = current();
    return open ? float(open->position()) : 0.0f;
}

void Player::SetPos(float position) {
    if (const auto open = current())
        open->SetPos(position);
}

double Player::GetDuration() const {
    const auto open = current();
    return open ? open->duration() : 0.0;
}

void Player::GetFrame(unsigned char* buffer, int width, int height) {
    if (!buffer || width <= 0 || height <= 0)
        return;
    const auto open = current();
    bool drawn = false;
    try {
        if (open && open->hasPictures())
            if (const ffmpeg::FramePtr picture = open->currentPicture()) {
                std::lock_guard scaling(scalerMutex);
                drawn = scaler.scale(picture.get(), buffer, width, height);
            }
    } catch (...) {
        drawn = false;
    }
    if (!drawn)
        std::memset(buffer, 0, size_t(width) * size_t(height) * 3);
}

void Player::SetVolume(int level) {
    volume.store(std::clamp(level, 0, 65535));
}

int Player::GetVolume() const {
    return volume.load();
}

// Returns at once: the session's own thread closes the device and the file.
void Player::Close() {
    std::lock_guard lock(mutex);
    closeLocked();
    reapLocked();
}

void Player::closeLocked() {
    if (!session)
        return;
    session->shutdown();
    closed.push_back(std::move(session));
}

// SDL has room for 16 open devices, and a closed file's thread closes its own a moment later
// (SDL lets a device drain first): after many quick Opens and Closes, the next Open waits for
// the oldest. A thread inside the finished callback is never waited for; once shut down, a
// thread outside it never enters it.
void Player::waitForClosingLocked() {
    constexpr size_t mostClosing = 4;
    while (closed.size() > mostClosing) {
        const auto oldest = std::find_if(
            closed.begin(), closed.end(),
            [](const std::shared_ptr<PlaybackSession>& old) { return !old->threadInCallback(); });
        if (oldest == closed.end())
            return;
        (*oldest)->join();
        closed.erase(oldest);
    }
}

// Some of SDL's drivers (its dummy and disk drivers) hold one device at a time: when a device
// does not open, the devices of closed files are closed first. Threads still closing theirs
// are waited for; a file whose thread is inside the finished callback has its device closed
// here.
void Player::makeRoomForDeviceLocked() {
    for (const auto& old : closed) {
        if (old->threadInCallback())
            old->closeAudioDevice();
        else
            old->join();
    }
    reapLocked();
}

// Joins the threads that have finished releasing; a thread still at work is left for later.
void Player::reapLocked() {
    std::erase_if(closed, [](const std::shared_ptr<PlaybackSession>& old) {
        if (!old->threadFinished())
            return false;
        old->join();
        return true;
    });
}
