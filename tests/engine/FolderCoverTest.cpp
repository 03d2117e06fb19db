// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture of a music folder becomes the cover of a source that carries none.

#include "FolderCover.h"
#include "CoverScale.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::runFfmpeg;

namespace {

TEST(FolderCover, TheFirstPictureOfTheCoverNamesInAnyCase) {
    fixture::TempFolder folder;
    const fs::path pictures = folder.path() / "pictures";
    fs::create_directory(pictures);
    for (const char* name : {"cover.jpg", "cover.png", "folder.jpg", "front.png"})
        ASSERT_TRUE(runFfmpeg("-f lavfi -i color=s=48x20 -frames:v 1 '" +
                              (pictures / name).string() + "'"));
    const auto place = [&](const fs::path& album, const std::vector<std::string>& from,
                           const std::vector<std::string>& as) {
        fs::create_directory(album);
        for (std::size_t i = 0; i < from.size(); ++i)
            fs::copy_file(pictures / from[i], album / as[i]);
    };
    const struct {
        std::vector<std::string> from, as; // pictures put in the album folder, and their names
        const char* chosen;                // which of them is the cover, none: no cover
        const char* mimeType;
    } cases[] = {
        {{"front.png", "folder.jpg", "cover.png"},
         {"front.png", "folder.jpg", "cover.png"},
         "cover.png",
         "image/png"},
        {{"front.png", "folder.jpg"}, {"FRONT.PNG", "Folder.JPG"}, "Folder.JPG", "image/jpeg"},
        {{"cover.png", "cover.jpg"}, {"Cover.png", "COVER.jpeg"}, "COVER.jpeg", "image/jpeg"},
        {{"front.png"}, {"front.png"}, "front.png", "image/png"},
        // Other names and other kinds of picture are no cover.
        {{"cover.jpg", "cover.png"}, {"back.jpg", "cover.gif"}, nullptr, nullptr},
        {{}, {}, nullptr, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path album = folder.path() / ("album" + std::to_string(n++));
        SCOPED_TRACE(album.filename().string());
        place(album, c.from, c.as);
        const std::optional<CoverPicture> cover = folderCoverPicture((album / "x.flac").string());
        ASSERT_EQ(cover.has_value(), c.chosen != nullptr);
        if (!cover)
            continue;
        std::ifstream file(album / c.chosen, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(cover->data, bytes);
        EXPECT_EQ(cover->mimeType, c.mimeType);
        EXPECT_EQ(cover->type, 3);
        EXPECT_EQ(cover->width, 48);
        EXPECT_EQ(cover->height, 20);
    }

    // A file named like a cover that holds no picture is passed over for the next.
    const fs::path fake = folder.path() / "fake";
    place(fake, {"front.png"}, {"front.png"});
    std::ofstream(fake / "cover.jpg") << "not a picture";
    const std::optional<CoverPicture> cover = folderCoverPicture((fake / "x.flac").string());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->mimeType, "image/png");
}

} // namespace

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A cover larger than the size asked for is scaled down in its own format, keeping its shape
// and transparency; a smaller one and anything that is no JPEG or PNG stay byte for byte.
TEST(FolderCover, LargeCoversAreScaledDownInTheirOwnFormat) {
    fixture::TempFolder folder;
    ASSERT_TRUE(
        runFfmpeg("-f lavfi -i testsrc=s=300x200 -frames:v 1 '" + folder.file("big.jpg") + "'"));
    ASSERT_TRUE(runFfmpeg("-f lavfi -i color=c=red@0.5:s=120x240,format=rgba -frames:v 1 '" +
                          folder.file("tall.png") + "'"));
    ASSERT_TRUE(
        runFfmpeg("-f lavfi -i color=s=64x64 -frames:v 1 '" + folder.file("small.jpg") + "'"));
    const struct {
        const char* file;
        const char* mimeType;
        int width, height; // after scaling to 100
        bool same;         // the picture stays as it was
    } cases[] = {
        {"big.jpg", "image/jpeg", 100, 67, false},
        {"tall.png", "image/png", 50, 100, false},
        {"small.jpg", "image/jpeg", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CoverPicture picture;
        picture.data = bytesOf(folder.file(c.file));
        picture.mimeType = c.mimeType;
        const CoverPicture scaled = scaledCover(picture, 100);
        EXPECT_EQ(scaled.mimeType, c.mimeType);
        EXPECT_EQ(scaled.data == picture.data, c.same);
        if (!c.same) {
            EXPECT_EQ(scaled.width, c.width);
            EXPECT_EQ(scaled.height, c.height);
        }
        // What was written is a picture of that size and kind.
        const std::string written = folder.file(std::string("out-") + c.file);
        std::ofstream(written, std::ios::binary)
            .write(reinterpret_cast<const char*>(scaled.data.data()),
                   static_cast<std::streamsize>(scaled.data.size()));
        ASSERT_TRUE(runFfmpeg("-i '" + written + "' -vf showinfo -f null -"));
        EXPECT_EQ(scaledCover(scaled, 100).data, scaled.data); // small enough now
    }
    const std::string pngAlpha = folder.file("out-tall.png");
    ASSERT_TRUE(runFfmpeg("-i '" + pngAlpha + "' -vf alphaextract -f null -"));

    CoverPicture gif;
    gif.data = {'G', 'I', 'F', '8', '9', 'a'};
    gif.mimeType = "image/gif";
    EXPECT_EQ(scaledCover(gif, 10).data, gif.data);
    CoverPicture broken;
    broken.data = {0xff, 0xd8, 0xff, 0x00, 0x01};
    broken.mimeType = "image/jpeg";
    broken.width = 2000;
    broken.height = 2000;
    EXPECT_EQ(scaledCover(broken, 100).data, broken.data);
}

} // namespace
