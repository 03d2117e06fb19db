// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniText.h"

#include <vector>

namespace {

struct Line {
    std::size_t begin = 0;      // first byte
    std::size_t contentEnd = 0; // before "\r\n" or "\n"
    std::size_t end = 0;        // after the line end
};

// Byte-order mark of a file saved as UTF-8 by some editors; it is not part of the first line.
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = text.starts_with(utf8Mark) ? utf8Mark.size() : 0;
    while (begin < text.size()) {
        const std::size_t newline = text.find('\n', begin);
        Line line;
        line.begin = begin;
        line.end = newline == std::string_view::npos ? text.size() : newline + 1;
        line.contentEnd = newline == std::string_view::npos ? text.size() : newline;
        // "\r" ends a line only before "\n": a last line ending in a lone "\r" has no end.
        if (newline != std::string_view::npos && line.contentEnd > begin &&
            text[line.contentEnd - 1] == '\r')
            --line.contentEnd;
        lines.push_back(line);
        begin = line.end;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// What one line is: a section header, an entry, or anything else.
struct Parsed {
    enum Kind { other, section, entry } kind = other;
    std::string_view name;  // section or key name, blanks removed
    std::string_view value; // the raw text after "=" of an entry
};

Parsed parse(std::string_view content) {
    const std::string_view text = trimmed(content);
    if (text.starts_with('[')) {
        // A header without "]" still starts a section, so the entries below it never
        // leak into the section above; its name is the rest of the line.
        const std::size_t close = text.find(']');
        return {Parsed::section,
                trimmed(text.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                       : close - 1)),
                {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || trimmed(text.substr(0, equals)).empty())
        return {};
    return {Parsed::entry, trimmed(text.substr(0, equals)), text.substr(equals + 1)};
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool fitsOnOneLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Where a section lies: its header line and the lines up to the next header.
struct SectionSpan {
    std::size_t header = 0;
    std::size_t afterLast = 0; // one past its last line
};

std::optional<SectionSpan> findSection(std::string_view text, const std::vector<Line>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed header =
            parse(text.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin));
        if (header.kind != Parsed::section || !sameName(header.name, section))
            continue;
        std::size_t j = i + 1;
        while (j < lines.size() &&
               parse(text.substr(lines[j].begin, lines[j].contentEnd - lines[j].begin)).kind !=
                   Parsed::section)
            ++j;
        return SectionSpan{i, j};
    }
    return std::nullopt;
}

std::string_view lineEndOf(std::string_view text, const Line& line) {
    return text.substr(line.contentEnd, line.end - line.contentEnd);
}

// The line end new lines get: the file's own, or "\n" in a file that has none yet.
std::string_view newLineEnd(std::string_view text, const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (line.end > line.contentEnd)
            return lineEndOf(text, line);
    return "\n";
}

std::string entryLine(std::string_view key, std::string_view value) {
    const bool needsQuotes =
        !value.empty() &&
        (isBlank(value.front()) || isBlank(value.back()) ||
         (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()));
    std::string line(key);
    line += '=';
    if (needsQuotes)
        line += '"';
    line += value;
    if (needsQuotes)
        line += '"';
    return line;
}

} // namespace

std::optional<std::string> iniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
    section = trimmed(section);
    key = trimmed(key);
    const std::vector<Line> lines = splitLines(text);
    const auto span = findSection(text, lines, section);
    if (!span)
        return std::nullopt;
    for (std::size_t i = span->header + 1; i < span->afterLast; ++i) {
        const Parsed entry =
            parse(text.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin));
        if (entry.kind != Parsed::entry || !sameName(entry.name, key))
            continue;
        std::string_view value = entry.value;
        value = trimmed(value.substr(0, value.find('\0')));
        if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> iniTextWithValue(std::string_view text, std::string_view section,
                                            std::string_view key, std::string_view value) {
    section = trimmed(section);
    key = trimmed(key);
    if (section.empty() || key.empty() || !fitsOnOneLine(section) || !fitsOnOneLine(key) ||
        !fitsOnOneLine(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.starts_with('['))
        return std::nullopt;

    const std::vector<Line> lines = splitLines(text);
    const std::string_view lineEnd = newLineEnd(text, lines);
    std::string result;
    const auto span = findSection(text, lines, section);
    if (!span) {
        result = text;
        if (!result.empty() && !result.ends_with('\n'))
            result += lineEnd;
        result += '[';
        result += section;
        result += ']';
        result += lineEnd;
        result += entryLine(key, value);
        result += lineEnd;
        return result;
    }

    std::size_t lastEntry = span->header;
    for (std::size_t i = span->header + 1; i < span->afterLast; ++i) {
        const Parsed entry =
            parse(text.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin));
        if (entry.kind != Parsed::entry)
            continue;
        if (sameName(entry.name, key)) {
            result = text.substr(0, lines[i].begin);
            result += entryLine(key, value);
            result += text.substr(lines[i].contentEnd);
            return result;
        }
        lastEntry = i;
    }
    // A new entry goes after the section's last one, before any blank or other lines that
    // follow it (they usually separate it from the next section).
    const Line& anchor = lines[lastEntry];
    result = text.substr(0, anchor.end);
    if (anchor.end == anchor.contentEnd)
        result += lineEnd;
    result += entryLine(key, value);
    result += lineEnd;
    result += text.substr(anchor.end);
    return result;
}
