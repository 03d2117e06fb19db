// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures through GetFrame: byte order, bottom row first, scaling, the picture due at the
// position, and the cover picture of an MP3.

#include "PlayerFixture.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using fixture::waitUntil;

namespace {

// The fields follow the byte order of a fetched pixel, so the constants below read blue, green,
// red: red is {0, 0, 255}.
struct Bgr {
    int blue, green, red;
};

constexpr Bgr red{0, 0, 255};
constexpr Bgr green{0, 255, 0};
constexpr Bgr blue{255, 0, 0};
constexpr Bgr yellow{0, 255, 255};

// Holds three bytes per pixel with no padding between rows. The bytes start at zero, so before the
// first fetch every point reads as black.
class Picture {
  public:
    Picture(int width, int height)
        : width(width), height(height), bytes(size_t(width) * height * 3) {}
    void fetch() { PlayerModule_GetFrame(bytes.data(), width, height); }
    // x, y as fractions of the picture from its top left corner.
    Bgr at(double x, double y) const {
        // Both fractions must stay below 1: an x of 1.0 would give column == width, one past the
        // end of the row.
        const int column = int(x * width);
        const int rowFromTop = int(y * height);
        // Rows are stored bottom first, so the row counted from the top is flipped. At 64 x 48,
        // the point (0.25, 0.25) is column 16, row 12 from the top, which is stored row 35 and
        // byte (35 * 64 + 16) * 3 = 6768.
        const uint8_t* pixel = &bytes[(size_t(height - 1 - rowFromTop) * width + column) * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }
    bool shows(double x, double y, Bgr colour) const {
        const Bgr seen = at(x, y);
        // Each channel may be off by 12, so 243 still passes for 255.
        return std::abs(seen.blue - colour.blue) <= 12 &&
               std::abs(seen.green - colour.green) <= 12 && std::abs(seen.red - colour.red) <= 12;
    }
    bool showsQuarters() const {
        // An upside-down picture would read blue in the upper half, a mirrored one would swap red
        // and green, and swapped channels would turn red into blue.
        return shows(0.25, 0.25, red) && shows(0.75, 0.25, green) && shows(0.25, 0.75, blue) &&
               shows(0.75, 0.75, blue);
    }
    bool showsYellow() const { return shows(0.5, 0.25, yellow) && shows(0.5, 0.75, yellow); }

    const int width, height;
    std::vector<uint8_t> bytes;
};

using PicturesTest = PlayerTest;

TEST_F(PicturesTest, FrameIsBlueGreenRedBottomRowFirstScaledToTheAskedSize) {
    ASSERT_EQ(open(fixture::colourVideo(folder)), 0);
    int hasPicture = 0, hasSound = -1, width = 0, height = 0;
    PlayerModule_GetMideaType(&hasPicture, &hasSound);
    PlayerModule_GetFrameSize(&width, &height);
    EXPECT_NE(hasPicture, 0);
    EXPECT_EQ(hasSound, 0);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_NEAR(duration(), 2.0, 0.05);

    // The last size has other proportions than 64 x 48. The quarters must still lie at the same
    // fractions, so the picture has to fill the whole buffer, without bars.
    for (const auto& [w, h] : {std::pair{64, 48}, {32, 24}, {128, 96}, {50, 100}}) {
        Picture picture(w, h);
        EXPECT_TRUE(waitUntil([&] {
            picture.fetch();
            return picture.showsQuarters();
        })) << w
            << " x " << h;
    }
}

TEST_F(PicturesTest, FrameIsThePictureDueAtThePosition) {
    ASSERT_EQ(open(fixture::colourVideo(folder)), 0);
    Picture picture(32, 24);
    const auto showsQuarters = [&] {
        picture.fetch();
        return picture.showsQuarters();
    };
    const auto showsYellow = [&] {
        picture.fetch();
        return picture.showsYellow();
    };
    ASSERT_TRUE(waitUntil(showsQuarters));

    // Seeks while paused show the new place at once, backwards as well as forwards.
    PlayerModule_SetPos(0.75f);
    // Position 0.75 of the 2 seconds is 1.5 s, where yellow is due; 0.25 is 0.5 s, back in the
    // quarters.
    EXPECT_TRUE(waitUntil(showsYellow));
    PlayerModule_SetPos(0.25f);
    EXPECT_TRUE(waitUntil(showsQuarters));

    PlayerModule_Stop();
    EXPECT_TRUE(waitUntil(showsQuarters));
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([] { return position() > 0.6f; }));
    // Fetched once, without waiting: by 1.2 s the picture must already have changed.
    EXPECT_TRUE(showsYellow()) << "playing moves the pictures on";
}

// A cover is no video (the caller keeps showing the sound), yet it can be fetched as a still.
TEST_F(PicturesTest, CoverPictureOfAnMp3IsNoVideoButCanBeShown) {
    ASSERT_EQ(open(fixture::mp3WithCover(folder)), 0);
    int hasPicture = 0, hasSound = 0, width = 0, height = 0;
    PlayerModule_GetMideaType(&hasPicture, &hasSound);
    PlayerModule_GetFrameSize(&width, &height);
    EXPECT_EQ(hasPicture, 0);
    EXPECT_NE(hasSound, 0);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_NEAR(duration(), 1.0, 0.1);

    Picture picture(40, 30);
    const auto showsCover = [&] {
        picture.fetch();
        return picture.shows(0.1, 0.1, red) && picture.shows(0.9, 0.9, red);
    };
    EXPECT_TRUE(waitUntil(showsCover));
    PlayerModule_Start();
    ASSERT_TRUE(waitUntil([] { return position() > 0.3f; }));
    PlayerModule_SetPos(0.1f);
    // A single fetch right after the seek, so a cover that vanished even briefly could fail here.
    EXPECT_TRUE(showsCover()) << "the cover stays through playing and seeking";
}

} // namespace
