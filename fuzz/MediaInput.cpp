// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaInput.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fuzzing {

namespace {

// The order is part of the input format: byte 0 picks an entry by index, so moving one changes
// what stored inputs mean. With 18 entries, a byte of 20 gives 20 % 18 = 2, ".ogg". The seed maker
// uses the last entry for extensions not listed here.
constexpr std::array<std::string_view, 18> extensions{
    ".wav",  ".mp3", ".ogg", ".flac", ".m4a", ".mp4", ".mkv", ".wma", ".asf",
    ".aiff", ".au",  ".ac3", ".ts",   ".flv", ".avi", ".mov", ".mod", ".bin",
};

constexpr std::array<int, 4> sampleRates{22050, 32000, 44100, 48000};

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvanta-fuzz-XXXXXX");
        // mkdtemp replaces the X's inside the string itself, so the pattern must be writable and
        // holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = pattern;
    }
    ~ScratchFolder() {
        // With an error code, remove_all reports a file system failure instead of throwing out of
        // a destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

} // namespace

std::span<const std::string_view> inputExtensions() {
    return extensions;
}

bool readMediaInput(const std::uint8_t* data, std::size_t size, MediaInput& input) {
    if (size < kControlBytes)
        return false;
    input.extension = extensions[data[0] % extensions.size()];
    input.clipStartSeconds = data[1] % 3;
    input.clipLengthSeconds = data[2] % 3;
    input.wma = data[3] & 1;
    input.mono = data[3] & 2;
    input.wma7 = data[3] & 4;
    // Two bits give 0 to 3, matching the four rates: a byte of 16 gives 16 >> 3 = 2, so 44100.
    input.sampleRate = sampleRates[(data[3] >> 3) & 3];
    input.bitRate = data[3] & 32 ? 32000 : 64000;
    input.merge = data[3] & 64;
    // This is a view into the caller's buffer, so `input` must not outlive `data`.
    input.file = {data + kControlBytes, size - kControlBytes};
    return true;
}

const std::filesystem::path& scratchFolder() {
    static const ScratchFolder scratch;
    return scratch.folder;
}

std::filesystem::path writeScratchFile(const std::string& name,
                                       std::span<const std::uint8_t> bytes) {
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings out a failed write while it can still be checked; a failed open also
    // ends up here.
    check(bool(out.flush()), "the input file could not be written");
    return path;
}

void clearScratchFolder() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error))
        std::filesystem::remove_all(entry.path(), error);
}

void check(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz rule broken: %s\n", what);
    std::abort();
}

} // namespace fuzzing
