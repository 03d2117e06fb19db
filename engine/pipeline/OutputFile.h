// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output file created exclusively under a hidden provisional name and written through a
// seekable AVIOContext (muxers that rewrite their header, the MP3 Xing frame, seek back).
// Only a finished file takes its real name, with a rename that never replaces a file
// (placeUnderFreeName): nothing is overwritten, and a file cut short never carries a
// finished output's name.

#include "Compat.h"
#include "FFmpegPtr.h"

#include <compare>
#include <string>
#include <sys/types.h>

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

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

// Which file a path names: its device and inode (known false when it names none).
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
    auto operator<=>(const FileIdentity&) const = default; // to be kept in a set
};
FileIdentity identityOf(const std::string& path);

// How a finished output is given its name.
struct PlaceRequest {
    std::string from;      // the finished file
    std::string startName; // its starting output name
    // The first candidate tried: -1 the starting name, n "name(n).ext". A name group
    // goes on from where its last task stopped instead of trying every taken name again.
    int firstCounter = -1;
    // A starting name found taken gives the output up instead of moving on to the next
    // candidate: another run wrote it since this run began (skip existing).
    bool takenGivesUp = false;
    // The task's source: a candidate that is the source itself is never its output.
    FileIdentity source;
};

struct Placement {
    int error = 0;       // 0 or a negative AVERROR; on failure `from` is where it was
    bool gaveUp = false; // the starting name was taken (takenGivesUp); `from` is where it was
    std::string name;    // the name the file took
    int counter = -1;    // the candidate it took: -1 the starting name
};

// Moves `request.from` to the first free candidate name, never replacing a file that
// exists: the rename itself refuses a taken name.
Placement placeUnderFreeName(const PlaceRequest& request);
