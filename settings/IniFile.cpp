// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFile.h"

#include "IniText.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

enum class ReadResult { ok, missing, failed };

// The file holds one short entry; anything larger is not a settings file of ours, and
// reading it whole could take the program's memory.
constexpr off_t kLargestFile = 1024 * 1024;

// Reads a regular file whole. O_NONBLOCK keeps a named pipe put in the file's place from
// blocking the caller; it is then refused as not a regular file.
ReadResult readWholeFile(const std::filesystem::path& path, std::string& text, mode_t& mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::failed;
    }
    if (info.st_size > kLargestFile) {
        ::close(fd);
        return ReadResult::failed;
    }
    mode = info.st_mode & 07777;
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return ReadResult::failed;
        }
        if (got == 0)
            break;
        text.append(buffer, std::size_t(got));
        if (text.size() > std::size_t(kLargestFile)) { // it grew while being read
            ::close(fd);
            return ReadResult::failed;
        }
    }
    ::close(fd);
    return ReadResult::ok;
}

// Whether the file's own permission lets this process write it: the write bit of the
// class it falls in (owner, group, others) and the system's verdict. Replacing the file
// through a writable folder would otherwise defeat a file the user made read-only, also
// for a process running as root.
bool mayWrite(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    mode_t bit = S_IWOTH;
    if (info.st_uid == ::geteuid())
        bit = S_IWUSR;
    else if (info.st_gid == ::getegid() || ::group_member(info.st_gid))
        bit = S_IWGRP;
    return (info.st_mode & bit) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data.remove_prefix(std::size_t(put));
    }
    return true;
}

// A temporary file beside `target`, created exclusively (so it is never someone else's).
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

IniFile IniFile::snapshot() const {
    IniFile read(file);
    std::string text;
    mode_t mode = 0;
    if (readWholeFile(file, text, mode) == ReadResult::ok)
        read.readText.emplace(std::move(text));
    else
        read.readText.emplace(std::nullopt);
    return read;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    if (readText)
        return *readText ? iniValue(**readText, section, key) : std::nullopt;
    std::string text;
    mode_t mode = 0;
    if (readWholeFile(file, text, mode) != ReadResult::ok)
        return std::nullopt;
    return iniValue(text, section, key);
}

bool IniFile::setValue(std::string_view section, std::string_view key,
                       std::string_view value) const {
    std::error_code error;
    // Through a symbolic link the file it names is rewritten; the link stays.
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(file, error)) {
        target = std::filesystem::canonical(file, error);
        if (error)
            return false;
    }

    std::string text;
    mode_t mode = 0;
    const ReadResult read = readWholeFile(target, text, mode);
    if (read == ReadResult::failed || (read == ReadResult::ok && !mayWrite(target)))
        return false;
    const std::optional<std::string> newText = iniTextWithValue(text, section, key, value);
    if (!newText)
        return false;
    if (read == ReadResult::missing && target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            return false;
    }

    std::filesystem::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, *newText);
    if (ok && read == ReadResult::ok)
        ok = ::fchmod(fd, mode) == 0;
    // On disk before the rename, so a crash leaves the old text or the new, never an empty file.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
