// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include "OutputName.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Creates an output file under the first free name and lets FFmpeg write it through a custom
// AVIOContext whose callbacks work on the file descriptor. create() opens the descriptor, then the
// context; close() ends them in reverse, so buffered bytes still have a descriptor to go to. The
// path outlives close(), which lets discard() delete a file already closed, while release()
// forgets the path and so keeps the file.
constexpr int kIoBufferSize = 64 * 1024;
}

OutputFile::~OutputFile() {
    close();
}

int OutputFile::create(const std::string& startName, std::string& finalName, int& suffixCounter) {
    release();
    if (startName.empty())
        return AVERROR(EINVAL);
    for (suffixCounter = -1;; ++suffixCounter) {
        const std::string candidate =
            suffixCounter < 0 ? startName : suffixedName(startName, suffixCounter);
        // O_EXCL makes the existence test and the creation one step.
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = candidate;
            break;
        }
        // Only a taken name moves the search on; any other error ends it, and the bound keeps the
        // counter from overflowing.
        if (errno != EEXIST || suffixCounter == INT32_MAX - 1)
            return AVERROR(errno);
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (buffer)
        ioContext.reset(
            avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &writePacket, &seek));
    if (!ioContext) {
        // No context took over the buffer, so it is freed here; av_free accepts null.
        av_free(buffer);
        discard();
        return AVERROR(ENOMEM);
    }
    finalName = path;
    return 0;
}

int OutputFile::close() {
    int result = 0;
    if (ioContext) {
        avio_flush(ioContext.get());
        // A write error held by the context takes precedence over a later close error.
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
}

void OutputFile::release() {
    close();
    path.clear();
}

int OutputFile::writePacket(void* opaque, uint8_t* data, int size) {
    auto* file = static_cast<OutputFile*>(opaque);
    int written = 0;
    // write() may accept fewer bytes than asked, so the loop sends the rest.
    while (written < size) {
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
    // A size query must not move the file position.
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return fstat(file->fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    // lseek does not know FFmpeg's force flag, so it is masked off.
    const off_t position = ::lseek(file->fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}
