// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagFileStream.h"

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Gives TagLib a read-write file over plain descriptor calls, so that no failed write goes
// unnoticed. Reads and writes pass through readAt and writeAt at explicit offsets; `position` is
// kept here, not in the kernel. `size` follows each write and truncation, and close() compares it
// with the real length. Once `error` is set, writing and truncating do nothing, so a caller may
// carry on and learn the outcome from close(). Tails are moved in pieces of at most this many
// bytes (1 MiB), which bounds the memory a large file needs.
constexpr long long kMoveChunk = 1 << 20;

// Calls `call` (pread or pwrite) until `count` bytes at `at` are moved, as often as the
// kernel needs; returns how many were. Short of that, `error` holds the errno, EIO where
// the file ended first.
template <typename Call, typename Data>
long long transfer(Call call, int fd, long long at, Data* data, long long count, int& error) {
    long long moved = 0;
    while (moved < count) {
        const ssize_t n =
            call(fd, data + moved, static_cast<std::size_t>(count - moved), at + moved);
        if (n < 0 && errno == EINTR)
            continue;
        // pread returns 0 at the end of the file and leaves errno alone, so that case needs a code
        // of its own.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        moved += n;
    }
    return moved;
}

} // namespace

TagFileStream::TagFileStream(const std::string& path) : path(path) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat info {};
    // When open fails, fstat is not reached, so errno is still the one open set.
    if (fd < 0 || fstat(fd, &info) != 0) {
        fail(errno);
        return;
    }
    size = info.st_size;
}

TagFileStream::~TagFileStream() {
    // The result is lost here; a caller who needs to know whether the tags were saved calls
    // close() first.
    close();
}

// Later errors are mostly consequences of the first, so only the first is kept. A code of 0
// becomes EIO, because 0 in `error` means that nothing failed.
void TagFileStream::fail(int code) {
    if (error == 0)
        error = code ? code : EIO;
}

bool TagFileStream::readAt(long long at, char* data, long long count) {
    int code = 0;
    if (transfer(::pread, fd, at, data, count, code) == count)
        return true;
    // The file is shorter than what was written says: something else changed it.
    fail(code);
    return false;
}

bool TagFileStream::writeAt(long long at, const char* data, long long count) {
    // After a failed write the file is lost anyway: nothing more is written into it.
    if (error != 0 || fd < 0)
        return false;
    int code = 0;
    const long long written = transfer(::pwrite, fd, at, data, count, code);
    // A write cut short still counts the bytes that arrived; a write inside the file leaves the
    // size as it was.
    size = std::max(size, at + written);
    if (written == count)
        return true;
    fail(code);
    return false;
}

TagLib::ByteVector TagFileStream::readBlock(tagstream::ReadLength length) {
    if (fd < 0 || length == 0 || position >= size)
        return TagLib::ByteVector();
    // Clipped to what the file should still hold, so a read across the end returns fewer bytes
    // instead of failing with EIO.
    const long long count = std::min<long long>(static_cast<long long>(length), size - position);
    TagLib::ByteVector data(static_cast<unsigned int>(count), 0);
    if (!readAt(position, data.data(), count))
        return TagLib::ByteVector();
    position += count;
    return data;
}

void TagFileStream::writeBlock(const TagLib::ByteVector& data) {
    if (writeAt(position, data.data(), data.size()))
        position += data.size();
}

// Source and target may overlap, so the direction of the copy matters. The count is fixed before
// the first write, since writes past the end raise `size`.
void TagFileStream::moveTail(long long from, long long to) {
    const long long count = size - from;
    if (count <= 0 || from == to)
        return;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kMoveChunk)));
    const auto move = [&](long long at, long long n) {
        return readAt(at, buffer.data(), n) && writeAt(at + (to - from), buffer.data(), n);
    };
    if (to > from) {
        // Growing: from the end backwards, so no byte is overwritten before it is read, and
        // the first write is the one that needs new room.
        for (long long end = from + count; end > from;) {
            const long long n = std::min(kMoveChunk, end - from);
            if (!move(end - n, n))
                return;
            end -= n;
        }
    } else {
        // Shrinking: the target lies before the source, so going forwards overwrites only bytes
        // that were already read.
        for (long long at = from; at < from + count;) {
            const long long n = std::min(kMoveChunk, from + count - at);
            if (!move(at, n))
                return;
            at += n;
        }
    }
}

void TagFileStream::insert(const TagLib::ByteVector& data, tagstream::InsertStart start,
                           tagstream::InsertLength replace) {
    const long long at = static_cast<long long>(start);
    const long long replaced = static_cast<long long>(replace);
    const long long length = data.size();
    // The tail must make room before the data is written, or the data would overwrite it. Putting
    // 30 bytes over 10 at offset 0 of a 100-byte file moves 90 bytes from 10 to 30, and the size
    // becomes 120.
    if (length > replaced)
        moveTail(at + replaced, at + length);
    if (!writeAt(at, data.data(), length))
        return;
    // Shorter data leaves a gap to close: 4 bytes over 10 at offset 0 removes the 6 bytes from
    // offset 4, and 100 bytes become 94.
    if (length < replaced)
        removeBlock(static_cast<tagstream::RemoveStart>(at + length),
                    static_cast<tagstream::RemoveLength>(replaced - length));
    position = at + length;
}

void TagFileStream::removeBlock(tagstream::RemoveStart start, tagstream::RemoveLength length) {
    const long long at = static_cast<long long>(start);
    const long long count = std::min<long long>(static_cast<long long>(length), size - at);
    if (count <= 0)
        return;
    const long long newSize = size - count;
    moveTail(at + count, at);
    // If the move failed, `error` is set and truncate does nothing, so the unmoved end of the file
    // is not cut off.
    truncate(static_cast<tagstream::Truncation>(newSize));
}

void TagFileStream::seek(tagstream::Offset offset, Position from) {
    // An offset from the end is added, so it is negative to go back: -128 in a 1000-byte file
    // gives 872. Results below 0 become 0; a position past the end is kept, and readBlock returns
    // nothing there.
    const long long base = from == Beginning ? 0 : from == Current ? position : size;
    position = std::max(0LL, base + static_cast<long long>(offset));
}

tagstream::Offset TagFileStream::length() {
    return static_cast<tagstream::Offset>(size);
}

void TagFileStream::truncate(tagstream::Truncation length) {
    if (error != 0 || fd < 0)
        return;
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        fail(errno);
        return;
    }
    size = static_cast<long long>(length);
}

int TagFileStream::close() {
    // A second call skips this block and returns the same result, which lets the destructor call
    // close() again.
    if (fd >= 0) {
        struct stat info {};
        if (fstat(fd, &info) != 0)
            fail(errno);
        else if (info.st_size != size)
            fail(EIO);
        if (::close(fd) != 0)
            fail(errno);
        fd = -1;
    }
    return error ? AVERROR(error) : 0;
}
