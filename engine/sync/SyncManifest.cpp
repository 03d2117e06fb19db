// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncManifest.h"

#include "SyncFiles.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

// Turns manifest entries into lines of tab-separated fields and back, and loads and saves the
// whole file. The first line must equal the header exactly, and each later line is one entry whose
// texts are escaped, so a raw tab or newline is always a separator. Loading refuses the file at
// the first line that does not parse instead of dropping that entry. Keys are not stored: load
// works them out again from each entry.
constexpr const char* kHeader = "sorvanta-sync 1";

// Indexed by the value of SyncKind, so the order must follow the enum. The words stand in saved
// manifests: a line with a word that is not here is refused.
constexpr const char* kKindWords[] = {"sound", "as-is", "cover", "playlist", "ignored"};

// Names may hold any byte but NUL: the field separator and the line's end are escaped.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// False for a backslash at the end or before an unknown letter; out then holds the text up to that
// point.
bool unescaped(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// The whole field must be one number that fits the type: an empty field, "12x" or an overflowing
// value is refused.
template <typename Number> bool number(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Sixteen digits and the closing NUL fill the buffer exactly.
std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Unlike syncFolderOf this gives a folder that can be opened: "." for a bare name and "/" for a
// name in the root.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// An ignored entry has no output to be keyed by, so its source serves, with a prefix that keeps it
// apart from an output of the same name. Changing a field the key is made of after put would make
// remove miss the entry.
std::string SyncManifest::keyOf(const SyncEntry& entry) {
    if (entry.pending)
        return "\x01" + entry.staging;
    return entry.kind == SyncKind::Ignored ? "\x02" + entry.source : entry.output;
}

// Writes thirteen fields in the order parseSyncEntryLine reads them; a field added or moved here
// must be changed there too.
std::string syncEntryLine(const SyncEntry& e) {
    std::string line = e.pending ? "pending" : "done";
    const auto field = [&line](const std::string& text) {
        line += '\t';
        line += text;
    };
    field(kKindWords[static_cast<int>(e.kind)]);
    field(escaped(e.output));
    field(escaped(e.source));
    field(std::to_string(e.sourceSize));
    field(std::to_string(e.sourceTime));
    field(hex(e.sourceHash));
    field(escaped(e.settings));
    field(std::to_string(e.outputSize));
    field(std::to_string(e.outputTime));
    field(hex(e.outputHash));
    field(escaped(e.staging));
    field(std::to_string(e.process));
    return line;
}

bool parseSyncEntryLine(const std::string& line, SyncEntry& e) {
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    // Empty fields are kept: two tabs in a row give an empty field between them, as a done entry's
    // empty staging name needs.
    for (;;) {
        const std::size_t tab = rest.find('\t');
        fields.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos)
            break;
        rest.remove_prefix(tab + 1);
    }
    if (fields.size() != 13 || (fields[0] != "done" && fields[0] != "pending"))
        return false;
    // Starts from the defaults so nothing of an earlier entry remains. On a false return the entry
    // may be partly filled.
    e = SyncEntry{};
    e.pending = fields[0] == "pending";
    bool kindKnown = false;
    for (int k = 0; k < 5; ++k)
        if (fields[1] == kKindWords[k]) {
            e.kind = static_cast<SyncKind>(k);
            kindKnown = true;
        }
    return kindKnown && unescaped(fields[2], e.output) && unescaped(fields[3], e.source) &&
           number(fields[4], e.sourceSize) && number(fields[5], e.sourceTime) &&
           number(fields[6], e.sourceHash, 16) && unescaped(fields[7], e.settings) &&
           number(fields[8], e.outputSize) && number(fields[9], e.outputTime) &&
           number(fields[10], e.outputHash, 16) && unescaped(fields[11], e.staging) &&
           number(fields[12], e.process);
}

bool SyncManifest::load(const std::string& path, std::string& error) {
    entries.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (errno == ENOENT || ::access(path.c_str(), F_OK) != 0)
            return true;
        error = "cannot read the manifest " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    if (!std::getline(file, line) || line != kHeader) {
        error = path + " is not a manifest of this version";
        return false;
    }
    for (int number = 2; std::getline(file, line); ++number) {
        SyncEntry entry;
        if (!parseSyncEntryLine(line, entry)) {
            error = path + " is damaged at line " + std::to_string(number);
            entries.clear();
            return false;
        }
        // Of two lines with the same key, the later one wins.
        put(entry);
    }
    if (file.bad()) {
        error = "cannot read the manifest " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

int SyncManifest::save(const std::string& path) const {
    std::string text = std::string(kHeader) + '\n';
    for (const auto& [key, entry] : entries)
        text += syncEntryLine(entry) + '\n';
    // It lies in the same folder because rename cannot cross file systems, and the process id
    // keeps two runs from writing the same temporary file.
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int error = syncWriteAll(fd, text.data(), text.size());
    // On disk before it takes the name: a crash leaves the old manifest or the new one whole.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // close can report a write error that came late; an earlier error is kept, as it tells more.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Syncing the folder makes the rename itself last through a crash. A failure here is not
    // reported, since the new manifest is already in place.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}
