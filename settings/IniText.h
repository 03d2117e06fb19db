// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules of an initialisation file, apart from any file: reading one value and
// rewriting one value. IniFile.h applies them to a file on disk; use that one.
//
// Format: "[Section]" on a line of its own starts a section; "Key=Value" lines belong to
// the section above them. Section and key names match without regard to (ASCII) case and
// ignore blanks around them; the first matching section and key count. Any other line is
// kept as it stands and otherwise ignored. Lines end in "\n" or "\r\n"; the last line may
// have no end. Bytes are bytes: NUL bytes and very long lines are read like any other.

#include <optional>
#include <string>
#include <string_view>

// The value of `key` in `section`, blanks around it removed and one pair of enclosing
// quotes taken off (so a value written with blanks at its ends reads back the same). The
// value ends at a NUL byte, as a C text would. No value when the section or the key is
// missing; a key with nothing after "=" has the empty value.
std::optional<std::string> iniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// `text` with `key` of `section` set to `value`: the key's line is replaced, or added
// after the section's last entry, or the section is added at the end; every other byte is
// kept. No text when a name or the value cannot be stored on one line (a line break or
// NUL byte, "=" in a key, "]" in a section, an empty name).
std::optional<std::string> iniTextWithValue(std::string_view text, std::string_view section,
                                            std::string_view key, std::string_view value);
