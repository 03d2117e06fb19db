// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskReport.h"

#include <cstdio>

// Turns names and damage figures into text that fits on one output line. escapedName and
// jsonString each walk the bytes once and build a new string: the first passes bytes from 0x80 up
// unchanged, the second asks utf8Length at each position, copies whole characters and escapes
// stray bytes singly. damageWarning formats seconds, or returns an empty string, which reportTasks
// takes as no warning. No state is kept between calls.
std::string escapedName(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            shown += "\\\\";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                // Room for the backslash, the x, two hex digits and the terminating zero.
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02x", byte);
                shown += escape;
            } else {
                shown += c;
            }
        }
    }
    return shown;
}

namespace {

// The length of the valid UTF-8 character at the start of `text`, 0 when there is none.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so `text` must not be empty; jsonString's loop condition
    // ensures that.
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // Must come before the reads below, which would otherwise run past a character cut off at the
    // end of `text`.
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string json = "\"";
    json.reserve(text.size() + 2);
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = utf8Length(text.substr(at));
        char escape[7];
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\u%04x", 0xDC00 + byte);
            json += escape;
            ++at;
            continue;
        } else {
            json.append(text.substr(at, length));
            at += length;
            continue;
        }
        ++at;
    }
    json += '"';
    return json;
}

std::string damageWarning(const SourceDamage& damage) {
    if (!damage.damaged)
        return {};
    char text[96];
    // An expected length of zero or less is left out of the text.
    if (damage.expectedSeconds > 0)
        std::snprintf(text, sizeof text, "damaged source: %.2f s of %.2f s decoded",
                      damage.decodedSeconds, damage.expectedSeconds);
    else
        std::snprintf(text, sizeof text, "damaged source: %.2f s decoded", damage.decodedSeconds);
    return text;
}
