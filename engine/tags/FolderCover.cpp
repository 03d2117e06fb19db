// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderCover.h"

#include "AsciiCase.h"
#include "CoverScale.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// The order of both lists is the order of preference that rankOf turns into a number.
constexpr std::array<std::string_view, 3> kNames = {"cover", "folder", "front"};
constexpr std::array<std::string_view, 3> kExtensions = {"jpg", "jpeg", "png"};
// Larger files are no cover a player shows; a folder may hold a scan of the whole booklet.
constexpr std::uintmax_t kLargestPicture = 16 * 1024 * 1024;

// The rank of a file name among the cover names (lower first), -1 for another name.
int rankOf(const std::string& fileName) {
    const std::string lower = lowerCase(fileName);
    // The last dot separates the extension, so "cover.old.jpg" has the name "cover.old" and is no
    // cover.
    const std::size_t dot = lower.rfind('.');
    if (dot == std::string::npos)
        return -1;
    const auto name = std::find(kNames.begin(), kNames.end(), lower.substr(0, dot));
    const auto extension = std::find(kExtensions.begin(), kExtensions.end(), lower.substr(dot + 1));
    if (name == kNames.end() || extension == kExtensions.end())
        return -1;
    // The name outweighs the extension: "cover.png" ranks 0 * 3 + 2 = 2, ahead of "Folder.jpg"
    // with 1 * 3 + 0 = 3. Ranks run from 0 to 8.
    return static_cast<int>((name - kNames.begin()) * kExtensions.size() +
                            (extension - kExtensions.begin()));
}

// Reads `count` bytes, at most 4 for the result to hold them, most significant first: 0x01 0x2c
// gives 300. The caller makes sure that they exist.
std::uint32_t bigEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Type and size from the picture's own header: the name of a file proves nothing.
bool describe(CoverPicture& picture) {
    const std::vector<std::uint8_t>& data = picture.data;
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes, then come the chunk's length (4) and its name at 12; width and
    // height follow at 16 and 20, so 24 bytes cover all that is read.
    if (data.size() >= 24 &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), data.begin()) &&
        std::memcmp(&data[12], "IHDR", 4) == 0) {
        picture.mimeType = "image/png";
        picture.width = static_cast<int>(bigEndian(&data[16], 4));
        picture.height = static_cast<int>(bigEndian(&data[20], 4));
        return true;
    }
    // A JPEG starts with the marker ff d8, followed by the ff of its next marker.
    if (data.size() < 4 || data[0] != 0xff || data[1] != 0xd8 || data[2] != 0xff)
        return false;
    picture.mimeType = "image/jpeg";
    // The size is in the start-of-frame segment (SOF0..SOF15 but DHT, JPG and DAC).
    for (std::size_t at = 2; at + 9 < data.size();) {
        // The furthest byte read below is at + 8, which the loop's condition keeps inside the
        // data. Where no size is found, width and height stay 0 and scaledCover decodes the
        // picture to learn them.
        if (data[at] != 0xff)
            return true; // no size found: still a JPEG
        const std::uint8_t marker = data[at + 1];
        // A marker may be preceded by any number of ff fill bytes; they are skipped one at a time.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const std::size_t length = bigEndian(&data[at + 2], 2);
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
            marker != 0xcc) {
            // Behind the marker (2 bytes), the length (2) and the sample precision (1) comes the
            // height, then the width.
            picture.height = static_cast<int>(bigEndian(&data[at + 5], 2));
            picture.width = static_cast<int>(bigEndian(&data[at + 7], 2));
            return true;
        }
        // Compressed data follows the start of scan, so there are no more segments to step
        // through. A length counts its own two bytes, so less than 2 is malformed.
        if (marker == 0xda || length < 2)
            return true;
        // The length leaves out the two marker bytes: a segment at 2 with length 16 puts the next
        // one at 20.
        at += 2 + length;
    }
    return true;
}

std::optional<CoverPicture> readPicture(const std::string& path) {
    struct stat info {};
    // Checked before reading, so that a directory, an empty file or a huge scan is never loaded.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<std::uintmax_t>(info.st_size) > kLargestPicture)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    CoverPicture picture;
    picture.data.assign(std::istreambuf_iterator<char>(file), {});
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // turned away here.
    if (!file.good() && !file.eof())
        return std::nullopt;
    picture.type = 3; // front cover
    if (!describe(picture))
        return std::nullopt;
    return picture;
}

} // namespace

std::optional<CoverPicture> folderCoverPicture(const std::string& sourcePath) {
    const std::size_t slash = sourcePath.rfind('/');
    // "a/b.mp3" gives "a" and a bare "b.mp3" the current folder. A file in the root needs its own
    // case, as the text before its slash is empty.
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : sourcePath.substr(0, slash);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return std::nullopt;
    std::vector<std::pair<int, std::string>> candidates;
    // The name is copied into the list, since the next readdir call may overwrite the entry.
    while (const dirent* entry = ::readdir(listing))
        if (const int rank = rankOf(entry->d_name); rank >= 0)
            candidates.emplace_back(rank, entry->d_name);
    ::closedir(listing);
    // By rank, then by name, so "Cover.jpg" and "cover.jpg" side by side choose the same.
    std::sort(candidates.begin(), candidates.end());
    // A candidate that is too large, unreadable or not really a PNG or JPEG gives way to the next
    // in rank.
    for (const auto& [rank, name] : candidates)
        if (std::optional<CoverPicture> picture = readPicture(folder + "/" + name))
            return picture;
    return std::nullopt;
}

std::vector<CoverPicture> picturesForOutput(const AVFormatContext* input,
                                            const std::string& sourcePath,
                                            const CoverRules& covers) {
    std::vector<CoverPicture> pictures = findPictures(input);
    // The folder is a fallback only: a single embedded picture of any type keeps it from being
    // searched.
    if (pictures.empty() && covers.fromFolder && !sourcePath.empty())
        if (std::optional<CoverPicture> cover = folderCoverPicture(sourcePath))
            pictures.push_back(std::move(*cover));
    // Scaling comes last so that it covers embedded and folder pictures alike.
    if (covers.largest > 0)
        for (CoverPicture& picture : pictures)
            picture = scaledCover(std::move(picture), covers.largest);
    return pictures;
}
