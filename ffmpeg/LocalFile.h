// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a media file of the local file system, the one way every reader of media opens
// its input.

#include "FFmpegPtr.h"

#include <stop_token>
#include <string>

namespace ffmpeg {

// The input is a folder, a pipe, a device: only regular files are read. In FFmpeg's error
// space, apart from every AVERROR and errno value.
inline constexpr int kErrorNotRegularFile = FFERRTAG('S', 'N', 'R', 'F');

// Opens `path` for demuxing: only a regular file, always through the file protocol (a name
// such as "http://..." or "a:b.wav" is a file name, and nothing the file refers to may
// reach beyond local files). Once `stop` is requested, a blocking open, stream-information
// pass or packet read of the context gives up with AVERROR_EXIT; the context keeps its own
// copy of the token. Returns 0 or a negative error, leaving `input` empty then.
int openLocalFile(const std::string& path, InputContextPtr& input, std::stop_token stop = {});

// How an input already probed once is opened again.
struct ReopenHints {
    const AVInputFormat* format = nullptr; // the demuxer found before; null: probe again
    int probePackets = -1; // packets a demuxer may read to learn a stream's codec; -1: FFmpeg's
};
int openLocalFile(const std::string& path, InputContextPtr& input, std::stop_token stop,
                  const ReopenHints& hints);

} // namespace ffmpeg
