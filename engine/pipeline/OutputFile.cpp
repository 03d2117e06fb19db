// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include "OutputName.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kIoBufferSize = 64 * 1024;
}

OutputFile::~OutputFile() {
    // A file never taken with takeProvisional() is deleted here; one already taken has provisional
    // false and is left alone.
    if (provisional)
        discard();
    close();
}

// Reusing the object is allowed: release() first drops whatever it still holds. For "/music/a.mp3"
// the first name tried is in "/music/", the same folder as the final name, since neither a rename
// nor a hard link can cross file systems.
int OutputFile::createProvisional(const std::string& startName) {
    release();
    if (startName.empty())
        return AVERROR(EINVAL);
    const std::size_t slash = startName.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : startName.substr(0, slash + 1);
    const std::string stem = folder + ".sorvanta-" + std::to_string(::getpid()) + "-";
    for (int n = 0;; ++n) {
        const std::string candidate = stem + std::to_string(n) + ".part";
        // O_EXCL makes open fail with EEXIST on a name in use, so an existing file is never
        // truncated and the loop tries the next number.
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = candidate;
            provisional = true;
            break;
        }
        if (errno != EEXIST || n == INT32_MAX)
            return AVERROR(errno);
    }
    return openIo();
}

// The result of close() is dropped, so a caller that must know whether the last writes succeeded
// calls close() itself first; path and provisional survive that call.
std::string OutputFile::takeProvisional() {
    close();
    std::string taken = provisional ? path : std::string();
    provisional = false;
    path.clear();
    return taken;
}

// The context keeps `this` for its callbacks, so the object must stay at its address. On failure
// the file just created is deleted again.
int OutputFile::openIo() {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (buffer)
        ioContext.reset(
            avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &writePacket, &seek));
    if (!ioContext) {
        av_free(buffer);
        discard();
        return AVERROR(ENOMEM);
    }
    return 0;
}

int OutputFile::close() {
    int result = 0;
    if (ioContext) {
        // The flush goes through writePacket, so it must come before fd is closed, and the error
        // must be read before the context is freed.
        avio_flush(ioContext.get());
        result = ioContext->error;
        ioContext.reset();
    }
    if (fd >= 0) {
        if (::close(fd) != 0 && result == 0)
            result = AVERROR(errno);
        fd = -1;
    }
    return result;
}

void OutputFile::discard() {
    close();
    if (!path.empty())
        ::unlink(path.c_str());
    path.clear();
    provisional = false;
}

void OutputFile::release() {
    if (provisional)
        discard();
    close();
    path.clear();
}

int OutputFile::writePacket(void* opaque, ffmpeg::WrittenBytes data, int size) {
    auto* file = static_cast<OutputFile*>(opaque);
    int written = 0;
    while (written < size) {
        // write() may take only part: of 65536 bytes, 40000 taken leaves 25536 for the next turn.
        const ssize_t n = ::write(file->fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        written += static_cast<int>(n);
    }
    return written;
}

int64_t OutputFile::seek(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<OutputFile*>(opaque);
    // A size query answers without moving the file position.
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return fstat(file->fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t position = ::lseek(file->fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

// stat() follows symbolic links, so a link and its target give the same identity. Two unknown
// identities compare equal, so check `known` first.
FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino};
}

namespace {

// Renames `from` to `to` unless `to` exists; 0 or the errno.
int renameExclusively(const std::string& from, const std::string& to) {
    // The kernel checks and renames in one step, so no other process can slip a file in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return error;
    // A file system without that rename: a hard link also refuses an existing name.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

Placement placeUnderFreeName(const PlaceRequest& request) {
    Placement placement;
    for (int counter = std::max(request.firstCounter, -1);; ++counter) {
        const std::string candidate =
            counter < 0 ? request.startName : suffixedName(request.startName, counter);
        const int error = renameExclusively(request.from, candidate);
        if (error == 0) {
            placement.name = candidate;
            placement.counter = counter;
            return placement;
        }
        // Only a taken name leads to another try; the counter bound stops before ++counter could
        // overflow.
        if (error != EEXIST || counter == INT32_MAX - 1) {
            placement.error = AVERROR(error);
            return placement;
        }
        // With firstCounter -1, a starting name held by the source itself moves on to counter 0
        // instead of giving up. Giving up leaves error at 0, so callers must test gaveUp as well.
        if (counter < 0 && request.takenGivesUp &&
            !(request.source.known && identityOf(candidate) == request.source)) {
            placement.gaveUp = true;
            return placement;
        }
    }
}
