// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFiles.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Small file helpers that report failure in what they return, as an empty optional or an errno.
// The state comes from stat, so a link is judged by its target and a folder or device counts as no
// file. Its time is built by the same formula the library walk uses, so the two can be compared
// for equality.
std::optional<SyncFileState> syncFileState(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return SyncFileState{info.st_size, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                                           info.st_mtim.tv_nsec};
}

std::string syncJoined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::optional<std::string> syncReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return text.str();
}

// write may take part of the data, so each round goes on after what was taken; an interrupted call
// is tried again.
int syncWriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}
