// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaSniff.h"

#include "AsciiCase.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Enough for dozens of MP3 frames or any container's header.
constexpr std::size_t kSniffBytes = 64 * 1024;
// A format FFmpeg finds with less than this may be a misreading of text; it then counts
// only in a file too short to tell more (all of it was looked at).
constexpr int kSureScore = AVPROBE_SCORE_RETRY;

class FileHandle {
  public:
    explicit FileHandle(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd;
};

// Reads up to `size` bytes at `offset`; the count read, -1 on an error.
long readAt(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, data + done, size - done, offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

// The length of an ID3v2 tag at the start of `data` (header, body and footer), 0 when
// there is none. A tagged file is sound, but the tag may be larger than any sniff (a big
// cover picture), so the look goes past it.
std::size_t id3v2Length(const std::uint8_t* data, long size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0 || data[3] == 0xff || data[4] == 0xff)
        return 0;
    std::size_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] & 0x80)
            return 0;
        body = body << 7 | data[i];
    }
    const bool footer = data[5] & 0x10;
    return 10 + body + (footer ? 10 : 0);
}

bool isCueSheetName(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    return lowerCase(std::string_view(path).substr(dot + 1)) == "cue";
}

// FFmpeg's picture demuxers: image2 and one "<codec>_pipe" per picture codec.
bool isPictureFormat(const AVInputFormat* format) {
    const std::string_view name = format->name;
    return name == "image2" || (name.size() > 5 && name.substr(name.size() - 5) == "_pipe");
}

} // namespace

MediaLook lookAtMedia(const std::string& path) {
    if (isCueSheetName(path))
        return MediaLook::NotMedia;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return MediaLook::NotMedia;
    // A file that cannot be read may still be sound: the probe says why it cannot be used.
    const FileHandle file(path);
    if (file.fd < 0)
        return MediaLook::Media;

    // The probe reads past the end of its buffer by up to the padding, which must be zero.
    std::vector<std::uint8_t> buffer(kSniffBytes + AVPROBE_PADDING_SIZE, 0);
    off_t offset = 0;
    long size = readAt(file.fd, buffer.data(), kSniffBytes, offset);
    // Several tags may follow each other; a few are all a real file has.
    for (int tags = 0; tags < 4 && size > 0; ++tags) {
        const std::size_t tag = id3v2Length(buffer.data(), size);
        if (tag == 0)
            break;
        offset += static_cast<off_t>(tag);
        if (offset >= info.st_size)
            return MediaLook::Unsure; // a tag and nothing after it
        std::fill(buffer.begin(), buffer.end(), 0);
        size = readAt(file.fd, buffer.data(), kSniffBytes, offset);
    }
    if (size < 0)
        return MediaLook::Media;
    if (size == 0)
        return MediaLook::NotMedia;

    AVProbeData probe{};
    probe.filename = ""; // the content alone: a name's extension proves nothing
    probe.buf = buffer.data();
    probe.buf_size = static_cast<int>(size);
    int score = 0;
    const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
    if (!format || isPictureFormat(format))
        return MediaLook::NotMedia;
    if (score >= kSureScore)
        return MediaLook::Media;
    const bool sawItAll = offset + size >= info.st_size;
    return score > 0 && sawItAll ? MediaLook::Unsure : MediaLook::NotMedia;
}
