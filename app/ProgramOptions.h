// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own options, --help and --version, answered before any window opens so
// that they work without a display.

#include <optional>

// The exit status when an argument asked for the usage text or the version (printed on
// standard output), otherwise nothing: the program then starts as usual.
std::optional<int> answerProgramOptions(int argc, char** argv);
