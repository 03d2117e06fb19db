#include "Player.h"

#include "PlaybackSession.h"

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

} // namespace

Player& Player::instance() {
    static Player player;
    return player;
}

Player::~Player() {
    Close();
}

void Player::Initialize(PlayerModuleFinishedCallback finished) {
    finishedCallback.store(finished);
}

void Player::SetFileName(const char16_t* name) {
    fileName.clear();
    if (!name)
        return;
    // The terminator must come within the capacity; nothing past it is read.
    size_t length = 0;
    while (length < size_t(fileNameCapacity) && name[length] != 0)
        ++length;
    if (length == 0 || length == size_t(fileNameCapacity))
        return;
    try {
        fileName = utf8FromUtf16(name, length);
    } catch (...) {
        fileName.clear();
    }
}

int Player::Open() {
    Close();
    if (fileName.empty())
        return -1;
    // No exception may cross the C interface; running out of threads or memory fails Open.
    try {
        session = PlaybackSession::open(fileName, &volume, [this] { callFinished(); });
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
    if (hasPicture)
        *hasPicture = session && session->hasPictures() ? 1 : 0;
    if (hasSound)
        *hasSound = session && session->hasSound() ? 1 : 0;
}

void Player::GetFrameSize(int* width, int* height) const {
    if (width)
        *width = session ? session->pictureWidth() : 0;
    if (height)
        *height = session ? session->pictureHeight() : 0;
}

void Player::Start() {
    if (session)
        session->Start();
}

void Player::Pause() {
    if (session)
        session->Pause();
}

void Player::Stop() {
    if (session)
        session->Stop();
}

float Player::GetPos() const {
    return session ? float(session->position()) : 0.0f;
}

void Player::SetPos(float position) {
    if (session)
        session->SetPos(position);
}

double Player::GetDuration() const {
    return session ? session->duration() : 0.0;
}

void Player::GetFrame(unsigned char* buffer, int width, int height) {
    if (!buffer || width <= 0 || height <= 0)
        return;
    bool drawn = false;
    try {
        if (session && session->hasPictures())
            if (const ffmpeg::FramePtr picture = session->currentPicture())
                drawn = scaler.scale(picture.get(), buffer, width, height);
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

void Player::Close() {
    if (!session)
        return;
    session->shutdown();
    session.reset();
}
