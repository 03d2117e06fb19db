// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output file created exclusively and written through a seekable AVIOContext,
// so a file that appears between the name choice and the open is never overwritten,
// and muxers that rewrite their header (the MP3 Xing frame) can seek back.

#include "Compat.h"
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
    // Creates a new file under a hidden name in the folder of `startName`, for an output
    // whose real name is settled once it is written (placeUnderFreeName). Until then the
    // file is this object's: discarded unless taken with takeProvisional().
    int createProvisional(const std::string& startName);
    // The provisional file's name, closed and now the caller's (empty when there is none).
    std::string takeProvisional();

    AVIOContext* io() const { return ioContext.get(); }
    bool isOpen() const { return fd >= 0; }
    const std::string& name() const { return path; }

    // Flushes and closes the file, keeping it; discard() can still delete it.
    int close();
    // Closes the file if open and deletes the file this object created: a failed task
    // leaves nothing behind.
    void discard();
    // Closes the file if open and keeps it for good; a provisional file is discarded.
    void release();

  private:
    int openIo();
    static int writePacket(void* opaque, ffmpeg::WrittenBytes data, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    int fd = -1;
    std::string path;
    bool provisional = false;
    ffmpeg::IoContextPtr ioContext;
};

// Moves the file `from` to the first free name among `startName`, "name(0).ext", ...
// without replacing any file that exists; `finalName` gets the name. 0 or a negative
// AVERROR; on failure `from` is left where it is.
int placeUnderFreeName(const std::string& from, const std::string& startName,
                       std::string& finalName);
