// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output file created exclusively and written through a seekable AVIOContext,
// so a file that appears between the name choice and the open is never overwritten,
// and muxers that rewrite their header (the MP3 Xing frame) can seek back.

#include "FFmpegPtr.h"

#include <string>

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the first free name among `startName`, then "name(0).ext", "name(1).ext", ...
    // On success `finalName` holds the name used and `suffixCounter` the last counter tried
    // (-1 when the starting name was free). Returns 0 or a negative AVERROR.
    int create(const std::string& startName, std::string& finalName, int& suffixCounter);

    AVIOContext* io() const { return ioContext.get(); }
    bool isOpen() const { return fd >= 0; }
    const std::string& name() const { return path; }

    // Flushes and closes the file, keeping it; discard() can still delete it.
    int close();
    // Closes the file if open and deletes the file this object created: a failed task
    // leaves nothing behind.
    void discard();
    // Closes the file if open and keeps it for good.
    void release();

  private:
    static int writePacket(void* opaque, uint8_t* data, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    int fd = -1;
    std::string path;
    ffmpeg::IoContextPtr ioContext;
};
