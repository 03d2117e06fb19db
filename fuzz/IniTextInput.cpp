// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInputs.h"
#include "MediaInput.h"

#include "IniText.h"

#include <string_view>

using namespace fuzzing;

// The settings file's text as read at start-up and rewritten by a run. The value written
// is the input's first line (so the fuzzer also chooses it), the text the whole input.
void fuzzIniText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> before = iniValue(text, "Info", "path");
    const std::optional<std::string> other = iniValue(text, "Other", "Key");
    const std::string_view value = text.substr(0, std::min(text.find('\n'), std::size_t(64)));

    const std::optional<std::string> written = iniTextWithValue(text, "Info", "Path", value);
    const bool storable =
        value.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos;
    check(written.has_value() == storable, "a value is refused only for a line break or NUL");
    if (!written)
        return;
    check(iniValue(*written, "INFO", "Path") == std::string(value), "a written value reads back");
    check(iniValue(*written, "other", "key") == other, "writing leaves other sections alone");
    check(iniTextWithValue(*written, "Info", "Path", value) == *written,
          "writing the same value again changes nothing");
    if (before == std::string(value))
        check(iniValue(text, "Info", "path") == before, "reading is repeatable");
}
