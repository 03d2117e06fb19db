// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small file-system steps the sync's plan, manifest and run share. Paths inside the
// library and the destination are relative, "/"-separated, without a leading "/".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct SyncFileState {
    std::int64_t size = -1;
    std::int64_t time = 0; // modification time, nanoseconds since the epoch
};

// The size and time of the regular file `path` names (through a link); none otherwise.
std::optional<SyncFileState> syncFileState(const std::string& path);

// `folder` + "/" + `name`; `name` alone for an empty folder.
std::string syncJoined(const std::string& folder, const std::string& name);
// The folder part of a relative path, empty for a name at the top.
std::string syncFolderOf(const std::string& path);

// The whole of the file `path`; none when it cannot be read.
std::optional<std::string> syncReadWhole(const std::string& path);
// Writes all of `data` to `fd`; 0 or an errno.
int syncWriteAll(int fd, const char* data, std::size_t size);
