// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a fuzz input becomes a media file: four control bytes, then the file's bytes.
//   byte 0: the file's extension (index into inputExtensions, modulo its size), since
//           FFmpeg also guesses formats from the name;
//   byte 1: clip start in whole seconds (modulo 3);
//   byte 2: clip length in whole seconds (modulo 3); 0 is the whole file;
//   byte 3: output choices: bit 0 WMA (else MP3), bit 1 mono, bit 2 WMA7 (else WMA8),
//           bits 3-4 the sample rate, bit 5 the lower bit rate, bit 6 Merge (else Convert).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzzing {

inline constexpr std::size_t kControlBytes = 4;

// The kinds of file the Add dialog offers, and a tracker module.
std::span<const std::string_view> inputExtensions();

struct MediaInput {
    std::string extension;
    int clipStartSeconds = 0;
    int clipLengthSeconds = 0; // 0: the whole file
    bool wma = false;
    bool mono = false;
    bool wma7 = false;
    int sampleRate = 44100;
    int bitRate = 64000;
    bool merge = false;
    std::span<const std::uint8_t> file;
};

// False when the input is too short to hold the control bytes.
bool readMediaInput(const std::uint8_t* data, std::size_t size, MediaInput& input);

// A folder of this process under the system's temporary folder, removed at exit.
const std::filesystem::path& scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its path.
std::filesystem::path writeScratchFile(const std::string& name,
                                       std::span<const std::uint8_t> bytes);

// Removes everything in the scratch folder.
void clearScratchFolder();

// Aborts with `what` when a rule of ours is broken, so the fuzzer keeps the input.
void check(bool holds, const char* what);

} // namespace fuzzing
