// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts sorvanta-cli writes about tasks: names made safe for one line, and the reason
// a task failed.

#include <string>
#include <string_view>

// `text` with every control character (and the backslash that starts an escape) written
// as an escape: "\n", "\t", "\\", "\x1b", so each task stays one line.
std::string escapedName(std::string_view text);

// The reason of a task's first error, for example "No space left on device",
// "Permission denied", "no audio stream", "not a regular file".
std::string failureReason(int error);
