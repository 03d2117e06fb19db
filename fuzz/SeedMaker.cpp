// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus: every media file of the given folder behind the control bytes
// that name its extension (MediaInput.h), a small tracker module made here, and texts for
// the settings-file and time-text targets.
//   fuzz_seed_maker MEDIA_FOLDER CORPUS_FOLDER
#include "MediaInput.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void put(Bytes& bytes, std::string_view text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        bytes.push_back(i < text.size() ? std::uint8_t(text[i]) : 0);
}

void putWord(Bytes& bytes, unsigned value) {
    bytes.push_back(std::uint8_t(value >> 8));
    bytes.push_back(std::uint8_t(value));
}

// A four-channel ProTracker module of one pattern at the fastest speed (about 1.3 s): one
// looping square-wave sample, two notes.
Bytes trackerModule() {
    constexpr unsigned sampleWords = 32;
    Bytes module;
    put(module, "sorvanta seed", 20);
    for (int sample = 0; sample < 31; ++sample) {
        put(module, sample == 0 ? "square" : "", 22);
        putWord(module, sample == 0 ? sampleWords : 0);
        module.push_back(0);                    // finetune
        module.push_back(sample == 0 ? 64 : 0); // volume
        putWord(module, 0);                     // loop start
        putWord(module, sample == 0 ? sampleWords : 1);
    }
    module.push_back(1);   // song length
    module.push_back(127); // restart position
    put(module, "", 128);  // order table: pattern 0
    put(module, "M.K.", 4);
    Bytes pattern(64 * 4 * 4, 0);
    auto note = [&](int row, int channel, unsigned period, unsigned effect) {
        std::uint8_t* cell = &pattern[(row * 4 + channel) * 4];
        cell[0] = std::uint8_t(period >> 8);
        cell[1] = std::uint8_t(period);
        cell[2] = std::uint8_t(0x10 | (effect >> 8)); // sample 1
        cell[3] = std::uint8_t(effect);
    };
    note(0, 0, 428, 0xF01); // C-3, speed 1
    note(32, 1, 320, 0);    // F-3
    module.insert(module.end(), pattern.begin(), pattern.end());
    for (unsigned i = 0; i < sampleWords * 2; ++i)
        module.push_back(i < sampleWords ? 0x40 : 0xC0);
    return module;
}

void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void write(const fs::path& path, std::string_view text) {
    write(path, Bytes(text.begin(), text.end()));
}

// The media seed: control bytes (extension, clip 0, whole file, `choices`) and the file.
void writeMediaSeed(const fs::path& folder, const std::string& name, std::string_view extension,
                    const Bytes& file, std::uint8_t choices) {
    const auto extensions = fuzzing::inputExtensions();
    const auto found = std::find(extensions.begin(), extensions.end(), extension);
    Bytes seed{std::uint8_t(found == extensions.end() ? extensions.size() - 1
                                                      : found - extensions.begin()),
               0, 0, choices};
    seed.insert(seed.end(), file.begin(), file.end());
    write(folder / name, seed);
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MEDIA_FOLDER CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path media = argv[1];
    const fs::path corpus = argv[2];
    for (const char* area : {"media", "ini", "timetext"})
        fs::create_directories(corpus / area);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(media))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // In turn: Convert to MP3, Convert to WMA, Merge to MP3, Merge to WMA.
    const std::uint8_t choices[] = {0, 1, 64, 65};
    std::size_t turn = 0;
    for (const fs::path& file : files)
        writeMediaSeed(corpus / "media", file.filename().string(), file.extension().string(),
                       readFile(file), choices[turn++ % 4]);
    writeMediaSeed(corpus / "media", "module.mod", ".mod", trackerModule(), 0);

    using namespace std::string_literals;
    const std::pair<const char*, std::string> texts[] = {
        {"written", "[Info]\nPath=/home/me/Music\n"},
        {"other-case-crlf", "[INFO]\r\npath=D:\\Music\r\n"},
        {"no-newline", "[Other]\nKey=1\n[Info]\nPath=/srv/out"},
        {"blanks-quotes", "  [ info ]  \n Path = \" /a b \" \n"},
        {"nul-bytes", "[Info]\n\0\0\nPath=/a\0b\n"s},
        {"utf8-mark", "\xEF\xBB\xBF[Info]\nPath=/m\xC3\xBAsica\n"},
        {"long-line", "[Info]\nPath=/" + std::string(3000, 'x') + "\n"},
        {"no-key", "; note\n[Info]\nOther=1\n\n[Next]\nPath=/no\n"},
        {"broken-header", "[Info\nPath=/a\n[Info]\n"},
    };
    for (const auto& [name, text] : texts)
        write(corpus / "ini" / name, text);
    const char* times[] = {"00:00:00", "01:02:05", "123:4:5",  "9999999999999999:00:00",
                           "5",        ":::",      "-1:00:00", " 7 : 08 : 09 "};
    int index = 0;
    for (const char* time : times)
        write(corpus / "timetext" / ("time-" + std::to_string(index++)), std::string_view(time));
    return 0;
}
