// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPlaylist.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The library file an entry names, relative to the library; none for an entry outside it.
std::optional<std::string> entrySource(std::string entry, const std::string& playlist,
                                       const std::string& libraryRoot) {
    // A stream's address has no file to look up; without a source the caller writes the line back
    // unchanged.
    if (entry.find("://") != std::string::npos)
        return std::nullopt;
    // A playlist made on Windows separates folders with backslashes.
    for (char& c : entry)
        if (c == '\\')
            c = '/';
    fs::path named(entry);
    if (named.is_absolute()) {
        // The comparison is by name only and reads no disk. With the library at /music,
        // /music/Rock/a.flac gives Rock/a.flac, while /other/a.flac gives ../other/a.flac and is
        // refused for its leading "..".
        const fs::path relative = named.lexically_normal().lexically_relative(libraryRoot);
        if (relative.empty() || *relative.begin() == "..")
            return std::nullopt;
        return relative.string();
    }
    // A relative entry counts from the playlist's own folder: ../Rock/a.flac in Lists/x.m3u
    // becomes Rock/a.flac. One that climbs out of the library keeps a leading "..".
    const fs::path relative = (fs::path(playlist).parent_path() / named).lexically_normal();
    if (relative.empty() || *relative.begin() == ".." || relative.is_absolute())
        return std::nullopt;
    return relative.string();
}

} // namespace

std::string rewritePlaylist(const std::string& text, const std::string& playlist,
                            const std::string& output, const std::string& libraryRoot,
                            const SyncOutputOf& outputOf) {
    std::string rewritten;
    rewritten.reserve(text.size());
    const fs::path outputFolder = fs::path(output).parent_path();
    std::size_t at = 0;
    // A UTF-8 playlist may begin with a byte-order mark; it is kept, not taken for a name.
    if (text.starts_with("\xEF\xBB\xBF")) {
        rewritten += text.substr(0, 3);
        at = 3;
    }
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        const bool lineEnd = end != std::string::npos;
        if (!lineEnd)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // A last line without a newline moves `at` to the end of the text, which ends the loop,
        // and gets no newline on writing.
        at = lineEnd ? end + 1 : end;
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn)
            line.pop_back();
        // Leading blanks are skipped for the lookup only: a line that is not mapped keeps them.
        const std::size_t first = line.find_first_not_of(" \t");
        std::optional<std::string> mapped;
        // All three steps must succeed to replace the line. For a copy at Lists/x.m3u, the output
        // Rock/a.mp3 is written as ../Rock/a.mp3.
        if (first != std::string::npos && line[first] != '#')
            if (const auto source = entrySource(line.substr(first), playlist, libraryRoot))
                if (const auto target = outputOf(*source))
                    mapped = fs::path(*target).lexically_relative(outputFolder).string();
        rewritten += mapped ? *mapped : line;
        if (carriageReturn)
            rewritten += '\r';
        if (lineEnd)
            rewritten += '\n';
    }
    return rewritten;
}
