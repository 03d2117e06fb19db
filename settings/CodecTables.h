// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three tables of the transfer to the engine: frame-rate text, video codec text
// and audio codec text. Comparisons are exact, case-sensitive and on the whole text;
// a text without a row gives no value.

#include <cstdint> // before FFmpeg: its C++ check wants UINT64_C

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <optional>
#include <string_view>

std::optional<double> frameRateFromText(std::string_view text);
std::optional<AVCodecID> videoCodecFromText(std::string_view text);
std::optional<AVCodecID> audioCodecFromText(std::string_view text);
// The depth an encoder text asks for: 16 or 24; 0 for "as the source" and every other text.
int sampleBitsFromText(std::string_view text);
