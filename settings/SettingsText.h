// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rules that turn the settings dialog's texts into numbers.

#include <optional>
#include <string_view>

// "128 kbps" -> 128000, "4.75 kbps" -> 4750, "44100 Hz" -> 44100; anything else 0.
int rateFromText(std::string_view text);
// "1 Channel Mono" -> 1, "2 Channel Stereo" -> 2, "5.1 Channel" -> 6, "Same as source" -> 0
// (the source's layout); other texts: none.
std::optional<int> channelsFromText(std::string_view text);
// The level of a quality item of the bit-rate list: "V2 (~190 kbps)" -> 2 (LAME's VBR),
// "Quality 5 (~160 kbps)" -> 5 (Vorbis), "Level 8" -> 8 (FLAC's compression); -1 for a
// bit rate or any other text.
int qualityFromText(std::string_view text);

struct FrameSize {
    int width = 0;
    int height = 0;
};
// "480*320" -> 480 x 320. No value for a text without "*" or with nothing on one
// side of it, so the caller keeps the size it had.
std::optional<FrameSize> sizeFromText(std::string_view text);
