// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture of a music folder becomes the cover of a source that carries none.

#include "FolderCover.h"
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
        {{"front.png", "folder.jpg", "cover.png"}, {"front.png", "folder.jpg", "cover.png"},
         "cover.png", "image/png"},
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
