// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInputs.h"
#include "MediaInput.h"

#include "TimeText.h"

#include <cstring>
#include <string_view>

using namespace fuzzing;

// Time texts typed into the clip dialog or read from the task list; and, from the input's
// first eight bytes, a number of seconds that must survive writing and reading back.
void fuzzTimeText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int64_t seconds = secondsFromTimeText(text);
    (void)timeTextFromSeconds(seconds);

    std::int64_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    if (number >= 0)
        check(secondsFromTimeText(timeTextFromSeconds(number)) == number,
              "a time text reads back as the seconds it was written from");
    else
        check(timeTextFromSeconds(number) == "00:00:00", "a negative time is written as zero");
}
