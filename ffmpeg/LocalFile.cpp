// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalFile.h"

#include "Dictionary.h"

#include <cerrno>
#include <new>
#include <string>
#include <sys/stat.h>

namespace ffmpeg {

namespace {

// Opens regular local files for demuxing and closes them again, tying a heap copy of the stop
// token to the context's life. openLocalFile hands that copy to the interrupt callback, which
// FFmpeg polls while it blocks; a result of 1 makes it give up. closeInput, run by
// InputContextPtr's deleter, frees both.
int interruptWhenStopped(void* token) {
    return static_cast<const std::stop_token*>(token)->stop_requested() ? 1 : 0;
}

} // namespace

void closeInput(AVFormatContext** context) {
    if (!*context)
        return;
    std::stop_token* token = nullptr;
    // The callback's address marks a context whose opaque pointer is such a token; any other is
    // left alone.
    if ((*context)->interrupt_callback.callback == &interruptWhenStopped)
        token = static_cast<std::stop_token*>((*context)->interrupt_callback.opaque);
    // Closed first, since the callback may still read the token until then.
    avformat_close_input(context);
    delete token;
}

int openLocalFile(const std::string& path, InputContextPtr& input, std::stop_token stop) {
    return openLocalFile(path, input, std::move(stop), ReopenHints{});
}

int openLocalFile(const std::string& path, InputContextPtr& input, std::stop_token stop,
                  const ReopenHints& hints) {
    input.reset();
    if (path.empty())
        return AVERROR(ENOENT);
    // A pipe or a device would block the open for as long as nothing writes to it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return AVERROR(errno);
    if (!S_ISREG(info.st_mode))
        return kErrorNotRegularFile;
    const std::string url = "file:" + path;
    Dictionary options;
    options.set("protocol_whitelist", "file");
    if (hints.probePackets >= 0)
        options.set("max_probe_packets", std::to_string(hints.probePackets).c_str());
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return AVERROR(ENOMEM);
    std::stop_token* token = nullptr;
    if (stop.stop_possible()) {
        token = new (std::nothrow) std::stop_token(std::move(stop));
        if (!token) {
            avformat_free_context(context);
            return AVERROR(ENOMEM);
        }
        context->interrupt_callback = {&interruptWhenStopped, token};
    }
    // On failure avformat_open_input frees the context, not the token.
    const int result = avformat_open_input(&context, url.c_str(), hints.format, options.address());
    if (result < 0) {
        delete token;
        // A demuxer that cannot make sense of the file says EINVAL in some FFmpeg releases
        // (5.1's MP3 demuxer on a text file) and INVALIDDATA in others; the file itself
        // opened, so both mean its content is nothing FFmpeg reads.
        return result == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : result;
    }
    input.reset(context);
    return 0;
}

} // namespace ffmpeg
