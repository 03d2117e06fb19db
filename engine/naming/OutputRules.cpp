// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputRules.h"

#include "OutputName.h"

extern "C" {
#include <libavutil/error.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Room kept in a cut name for the "(n)" a clash adds.
constexpr std::size_t kSuffixRoom = 8;

// The text that joins a field to the rest of a name, and what closes its brackets.
constexpr std::string_view kJoiners = " -_.,;#([";
constexpr std::string_view kClosers = ")]";
constexpr std::string_view kJoinersAndClosers = " -_.,;#)]";

struct Field {
    std::string_view name;
    std::string_view keys[2]; // tag keys asked in turn
    bool number;              // takes a width; "3/12" counts as 3
    // The field whose value a missing tag takes: players group an album without an album
    // artist under its artist.
    std::string_view fallback = {};
};

constexpr Field kFields[] = {
    {"artist", {"artist", "author"}, false},
    {"albumartist", {"album_artist", "albumartist"}, false, "artist"},
    {"album", {"album", {}}, false},
    {"title", {"title", {}}, false},
    {"track", {"track", "tracknumber"}, true},
    {"disc", {"disc", "discnumber"}, true},
    {"year", {"date", "year"}, false},
    {"genre", {"genre", {}}, false},
    {"filename", {{}, {}}, false},
    {"part", {{}, {}}, true},
};

const Field* fieldNamed(std::string_view name) {
    for (const Field& field : kFields)
        if (field.name == name)
            return &field;
    return nullptr;
}

struct Placeholder {
    const Field* field = nullptr;
    int width = 0;
};

// "track:02" read; none for text no field names or a width that is not digits.
std::optional<Placeholder> readPlaceholder(std::string_view inside) {
    Placeholder placeholder;
    const std::size_t colon = inside.find(':');
    placeholder.field = fieldNamed(inside.substr(0, colon));
    if (!placeholder.field)
        return std::nullopt;
    if (colon != std::string_view::npos) {
        const std::string_view width = inside.substr(colon + 1);
        if (!placeholder.field->number || width.empty() || width.size() > 2 ||
            width.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        placeholder.width = std::stoi(std::string(width));
    }
    return placeholder;
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The value of `placeholder` for a source, empty when its tag is missing.
std::string valueOf(const Placeholder& placeholder, const NameTags& tags,
                    std::string_view inputPath, int part) {
    if (placeholder.field->name == "filename")
        return baseNameOf(fileNameOf(inputPath));
    std::string value;
    if (placeholder.field->name == "part" && part > 0)
        value = std::to_string(part);
    for (std::string_view key : placeholder.field->keys) {
        if (key.empty())
            continue;
        if (const auto entry = tags.find(std::string(key)); entry != tags.end()) {
            value = trimmed(entry->second);
            if (!value.empty())
                break;
        }
    }
    if (value.empty() && !placeholder.field->fallback.empty())
        return valueOf({fieldNamed(placeholder.field->fallback), placeholder.width}, tags,
                       inputPath, part);
    if (placeholder.field->name == "year") {
        // A date "2003-05-01" names its year.
        const std::size_t digits = value.find_first_not_of("0123456789");
        if (digits == 4)
            value.resize(4);
    }
    if (placeholder.field->number) {
        value = value.substr(0, value.find('/'));
        const bool numeric =
            !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        if (numeric) {
            const std::size_t zeros = value.find_first_not_of('0');
            value = zeros == std::string::npos ? "0" : value.substr(zeros);
            if (value.size() < static_cast<std::size_t>(placeholder.width))
                value.insert(0, placeholder.width - value.size(), '0');
        }
    }
    return value;
}

bool windowsRefuses(char c) {
    return std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos;
}

// True when Windows takes `name` for a device (CON, NUL, COM1, ...): its part before the
// first dot, trailing spaces aside, is a device name in any case, whatever follows.
bool namesWindowsDevice(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    stem.erase(stem.find_last_not_of(' ') + 1);
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device)
            return true;
    if (stem.size() < 4 || !(stem.starts_with("COM") || stem.starts_with("LPT")))
        return false;
    // COM0-9 and LPT0-9, also with the superscript digits Windows counts as well.
    const std::string_view number = std::string_view(stem).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xc2\xb9" ||
           number == "\xc2\xb2" || number == "\xc2\xb3";
}

// The folder part of a path ("." for a bare name).
std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string joinedPath(std::string folder, std::string_view name) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += name;
    return folder;
}

// The folder of `inputPath` relative to `root`, "" when it is the root itself, none when
// the input lies outside it.
std::optional<fs::path> relativeFolder(std::string_view inputPath, std::string_view root) {
    std::error_code error;
    const fs::path input = fs::absolute(fs::path(inputPath), error).lexically_normal();
    const fs::path base = fs::absolute(fs::path(root), error).lexically_normal();
    if (error)
        return std::nullopt;
    fs::path relative = input.parent_path().lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    if (relative == ".")
        return fs::path();
    return relative;
}

} // namespace

std::string patternError(std::string_view pattern) {
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '}')
            return "a '}' without its '{'";
        if (pattern[at] != '{')
            continue;
        const std::size_t close = pattern.find('}', at);
        if (close == std::string_view::npos)
            return "a '{' without its '}'";
        const std::string_view inside = pattern.substr(at + 1, close - at - 1);
        if (!readPlaceholder(inside))
            return "unknown field {" + std::string(inside) + "}";
        at = close;
    }
    return {};
}

std::string cleanFileName(std::string_view name, bool windowsSafe) {
    std::string clean;
    clean.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool refused =
            c == '/' || byte < 0x20 || byte == 0x7f || (windowsSafe && windowsRefuses(c));
        clean += refused ? '_' : c;
    }
    clean.erase(0, clean.find_first_not_of('.'));
    const std::string_view trailing = windowsSafe ? " ." : " ";
    const std::size_t last = clean.find_last_not_of(trailing);
    clean.resize(last == std::string::npos ? 0 : last + 1);
    // A device name cannot be a file or a folder there: "CON" becomes "CON_".
    if (windowsSafe && namesWindowsDevice(clean)) {
        const std::size_t dot = clean.find('.');
        const std::size_t stemEnd = dot == std::string::npos ? clean.size() : dot;
        clean.insert(clean.find_last_not_of(' ', stemEnd - 1) + 1, "_");
    }
    return clean;
}

std::string cutUtf8(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    std::size_t end = limit;
    // Back to the first byte of the character that the limit would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

namespace {

// A part of a name cleaned, cut to `room` bytes and cleaned again: the cut may leave a
// trailing space or dot, which the file system would not keep.
std::string fittedPart(std::string_view text, std::size_t room, bool windowsSafe) {
    return cleanFileName(cutUtf8(cleanFileName(text, windowsSafe), room), windowsSafe);
}

} // namespace

std::string ruledOutputName(const OutputRules& rules, std::string_view outputFolder,
                            std::string_view inputPath, const NameTags& tags,
                            std::string_view extension, std::size_t nameLimit,
                            std::string_view ownName, int part) {
    std::string folder(outputFolder);
    if (rules.place == OutputPlace::nextToSource) {
        folder = folderOf(inputPath);
    } else if (rules.place == OutputPlace::sourceTree) {
        if (const std::optional<fs::path> relative = relativeFolder(inputPath, rules.treeRoot))
            for (const fs::path& part : *relative)
                folder = joinedPath(folder, rules.windowsSafe ? cleanFileName(part.string(), true)
                                                              : part.string());
    }

    const std::string base = baseNameOf(fileNameOf(inputPath));
    if (rules.namePattern.empty() || !patternError(rules.namePattern).empty()) {
        if (!ownName.empty()) {
            const std::size_t room =
                nameLimit - std::min(nameLimit, extension.size() + kSuffixRoom);
            const std::string own = fittedPart(ownName, room, rules.windowsSafe);
            if (!own.empty())
                return joinedPath(folder, own + std::string(extension));
        }
        // Today's name: the source's own, which already fits this file system.
        return joinedPath(folder, (rules.windowsSafe ? cleanFileName(base, true) : base) +
                                      std::string(extension));
    }

    // The pattern's own "/" makes folders; one inside a value is replaced with the rest.
    std::vector<std::string> parts(1);
    const std::string& pattern = rules.namePattern;
    std::size_t textFrom = 0;   // where the pattern's text after the last field begins
    std::string_view dropAfter; // what a whole file's {part} takes from the text after it
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '/') {
            parts.emplace_back();
            textFrom = 0;
            dropAfter = {};
        } else if (c == '{') {
            const std::size_t close = pattern.find('}', at);
            const Placeholder placeholder =
                *readPlaceholder(std::string_view(pattern).substr(at + 1, close - at - 1));
            at = close;
            dropAfter = {};
            if (placeholder.field->name == "part" && part <= 0) {
                // A whole file has no part, which is no missing tag: the field leaves with
                // the text joining it to the name ("Title - {part}", "Title ({part})" give
                // "Title"), so one pattern names whole files and their parts alike.
                std::string& name = parts.back();
                std::size_t end = name.size();
                while (end > textFrom && kJoiners.find(name[end - 1]) != std::string_view::npos)
                    --end;
                const bool opened = name.find_first_of("([", end) != std::string::npos;
                name.resize(end);
                textFrom = end;
                dropAfter = end == 0 ? kJoinersAndClosers : opened ? kClosers : std::string_view();
                continue;
            }
            std::string value = valueOf(placeholder, tags, inputPath, part);
            if (cleanFileName(value, rules.windowsSafe).empty())
                value = rules.missingTag;
            for (char& v : value)
                if (v == '/')
                    v = '_';
            parts.back() += value;
            textFrom = parts.back().size();
        } else {
            if (dropAfter.find(c) != std::string_view::npos)
                continue;
            dropAfter = {};
            parts.back() += c;
        }
    }

    std::string name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (parts[i].empty() && !last)
            continue; // "a//b", a leading "/"
        const std::size_t room =
            last ? nameLimit - std::min(nameLimit, extension.size() + kSuffixRoom) : nameLimit;
        std::string part = fittedPart(parts[i], room, rules.windowsSafe);
        if (part.empty())
            part = fittedPart(rules.missingTag, room, rules.windowsSafe);
        if (part.empty())
            part = "_";
        folder = joinedPath(folder, part);
        if (last)
            name = folder;
    }
    return name + std::string(extension);
}

std::vector<std::string> ruledOutputNames(const OutputRules& rules, std::string_view outputFolder,
                                          const std::vector<RuledSource>& sources,
                                          std::string_view extension) {
    const bool tree = rules.place == OutputPlace::sourceTree;
    const auto inRulesRoot = [&](const RuledSource& source) {
        return !rules.treeRoot.empty() && relativeFolder(source.path, rules.treeRoot).has_value();
    };
    std::vector<std::string> alone;
    for (const RuledSource& source : sources)
        if (tree && !inRulesRoot(source) && source.ownRoot.empty())
            alone.push_back(source.path);
    const std::string commonRoot = commonFolderOf(alone);

    std::vector<std::string> names;
    names.reserve(sources.size());
    OutputRules own = rules;
    for (const RuledSource& source : sources) {
        if (tree)
            own.treeRoot = inRulesRoot(source)       ? rules.treeRoot
                           : !source.ownRoot.empty() ? source.ownRoot
                                                     : commonRoot;
        names.push_back(ruledOutputName(own, outputFolder, source.path, source.tags, extension,
                                        kFileNameLimit, source.ownName, source.part));
    }
    return names;
}

std::vector<int> partNumbersOf(const std::vector<SourceCut>& cuts) {
    // A whole file cuts no part; "./a.wav" and "a.wav" are one file.
    std::vector<std::string> files(cuts.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        if (cuts[i].whole)
            continue;
        std::error_code error;
        const fs::path absolute = fs::absolute(fs::path(cuts[i].path), error);
        files[i] = error ? cuts[i].path : absolute.lexically_normal().string();
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return files[a] != files[b] ? files[a] < files[b] : cuts[a].start < cuts[b].start;
    });
    std::vector<int> numbers(cuts.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        numbers[order[i]] =
            i > 0 && files[order[i - 1]] == files[order[i]] ? numbers[order[i - 1]] + 1 : 1;
    return numbers;
}

bool rulesMakeFolders(const OutputRules& rules) {
    return rules.place == OutputPlace::sourceTree ||
           (patternError(rules.namePattern).empty() &&
            rules.namePattern.find('/') != std::string::npos);
}

std::string commonFolderOf(const std::vector<std::string>& paths) {
    if (paths.empty())
        return {};
    std::string common = folderOf(paths.front());
    for (const std::string& path : paths) {
        const std::string folder = folderOf(path);
        // Shorten `common` to a folder that holds `folder`.
        while (!(folder == common || common == "/" ||
                 (folder.size() > common.size() && folder.starts_with(common) &&
                  folder[common.size()] == '/'))) {
            if (common == ".")
                return ".";
            common = folderOf(common);
            if (common == "." && folder.front() == '/')
                return "/";
        }
    }
    return common;
}

int makeFoldersFor(const std::string& path) {
    std::error_code error;
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        return 0;
    fs::create_directories(folder, error);
    if (error)
        return AVERROR(error.value() ? error.value() : EIO);
    return 0;
}
