// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of each fuzz target on one input. The libFuzzer programs call these, and so does
// the test that replays the inputs kept under fuzz/regressions/. A broken rule (not only a
// crash) aborts with a message, so the fuzzer keeps the input that showed it.

#include <cstddef>
#include <cstdint>

// The media inputs start with control bytes the harness reads (see MediaInput.h); the rest
// is the file.
void fuzzProbe(const std::uint8_t* data, std::size_t size);
void fuzzConvert(const std::uint8_t* data, std::size_t size);
// The whole input is the text.
void fuzzIniText(const std::uint8_t* data, std::size_t size);
void fuzzTimeText(const std::uint8_t* data, std::size_t size);
