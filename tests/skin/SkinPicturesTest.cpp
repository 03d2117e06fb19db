// SPDX-License-Identifier: GPL-3.0-or-later
// The skin pictures as the windows and controls load them: from the resource system,
// at the sizes their behaviour depends on, with clean outlines for the button shapes.

#include "ClipDialogGeometry.h"
#include "MainWindowGeometry.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage picture(int id) {
    return QImage(QStringLiteral(":/skin/%1.png").arg(id));
}

bool isWhite(QRgb c) {
    return (c & 0xffffff) == 0xffffff;
}

// Every picture the windows ask for; the size is given where behaviour depends on it.
struct Expected {
    int id;
    QSize size;
};

const std::vector<Expected>& everyPicture() {
    namespace M = MainWindowGeometry;
    namespace C = ClipDialogGeometry;
    static const std::vector<Expected> all = {
        {177, M::rectOf(1000).size()},
        {178, M::rectOf(1000).size()},
        {180, M::rectOf(1001).size()},
        {226, M::rectOf(1001).size()},
        {280, M::rectOf(1001).size()},
        {181, M::rectOf(1090).size()},
        {182, M::rectOf(1090).size()},
        {185, M::rectOf(1004).size()},
        {186, M::rectOf(1004).size()},
        {279, M::rectOf(1004).size()},
        {188, M::rectOf(1092).size()},
        {189, M::rectOf(1092).size()},
        {229, M::rectOf(1092).size()},
        {191, M::rectOf(1095).size()},
        {269, M::rectOf(1095).size()},
        {212, M::rectOf(1095).size()},
        {196, M::rectOf(1115).size()},
        {197, M::rectOf(1115).size()},
        {200, M::rectOf(1115).size()},
        {199, M::rectOf(1076).size()},
        {204, M::rectOf(1005).size()},
        {320, M::rectOf(1078).size()},
        {207, M::rectOf(1097).size()},
        {208, M::rectOf(1097).size()},
        {209, M::rectOf(1096).size()},
        {210, M::rectOf(1096).size()},
        {253, M::rectOf(1098).size()},
        {254, M::rectOf(1098).size()},
        {243, M::rectOf(1102).size()},
        {244, M::rectOf(1102).size()},
        {261, M::rectOf(1102).size()},
        {286, M::rectOf(1099).size()},
        {295, M::rectOf(1099).size()},
        {296, M::rectOf(1099).size()},
        // Play and Stop pictures serve both windows.
        {301, C::rectOf(1000).size()},
        {302, C::rectOf(1000).size()},
        {310, C::rectOf(1000).size()},
        {303, C::rectOf(1001).size()},
        {304, C::rectOf(1001).size()},
        {293, M::rectOf(1137).size()},
        {306, {315, 17}},
        {307, {315, 17}},
        {300, {73, 17}},
        {299, {73, 17}},
        {314, {419, 18}},
        {319, {419, 18}},
        {308, {23, 11}},
        {309, {23, 11}},
        {292, {48, 16}},
        {290, M::clientSize},
        {311, C::clientSize},
        {249, {}},
        {262, {}},
        {266, {}},
    };
    return all;
}

TEST(SkinPictures, EveryPictureLoadsWithItsSize) {
    namespace M = MainWindowGeometry;
    namespace C = ClipDialogGeometry;
    EXPECT_EQ(everyPicture().size(), 54u);
    for (const Expected& e : everyPicture()) {
        const QImage image = picture(e.id);
        ASSERT_FALSE(image.isNull()) << "picture " << e.id;
        if (e.size.isValid()) {
            EXPECT_EQ(image.size(), e.size) << "picture " << e.id;
        }
    }
    // The shared transport buttons have one size in both windows, and each slider control
    // is as large as its channel picture.
    EXPECT_EQ(M::rectOf(1003).size(), C::rectOf(1000).size());
    EXPECT_EQ(M::rectOf(1135).size(), C::rectOf(1001).size());
    EXPECT_EQ(M::rectOf(1140).size(), QSize(315, 17));
    EXPECT_EQ(M::rectOf(1141).size(), QSize(73, 17));
    EXPECT_EQ(C::rectOf(1142).size(), QSize(419, 18));
}

// Pictures that show background around their content were painted for their place in the
// window; moving a control without redrawing the skin shows here.
TEST(SkinPictures, PicturesMatchTheBackgroundAtTheirPlace) {
    namespace M = MainWindowGeometry;
    namespace C = ClipDialogGeometry;
    const QImage main = picture(290), clip = picture(311);
    const struct {
        int id;
        const QImage& background;
        QRect place;
    } cases[] = {
        {286, main, M::rectOf(1099)}, {295, main, M::rectOf(1099)}, {296, main, M::rectOf(1099)},
        {306, main, M::rectOf(1140)}, {307, main, M::rectOf(1140)}, {300, main, M::rectOf(1141)},
        {299, main, M::rectOf(1141)}, {314, clip, C::rectOf(1142)}, {319, clip, C::rectOf(1142)},
    };
    for (const auto& c : cases) {
        const QImage image = picture(c.id);
        for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(image.pixel(corner), c.background.pixel(c.place.topLeft() + corner))
                << "picture " << c.id;
    }
    // Play and Stop are shared, so both windows have the same colour behind them.
    for (QPoint p : {QPoint(0, 0), QPoint(29, 29)}) {
        EXPECT_EQ(main.pixel(M::rectOf(1003).topLeft() + p),
                  clip.pixel(C::rectOf(1000).topLeft() + p));
        EXPECT_EQ(main.pixel(M::rectOf(1135).topLeft() + p),
                  clip.pixel(C::rectOf(1001).topLeft() + p));
    }
}

TEST(SkinPictures, ShapesArePureWhiteOutsideWithoutFringe) {
    const int shapes[] = {177, 186, 280, 181, 229, 269, 199, 204, 320,
                          207, 209, 253, 196, 261, 301, 303, 293};
    for (int id : shapes) {
        const QImage image = picture(id).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << "shape " << id;
        const int w = image.width(), h = image.height();
        // Rounded outlines: the corners lie outside, the middle inside.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_TRUE(isWhite(image.pixel(corner)))
                << "shape " << id << " corner " << corner.x() << "," << corner.y();
        EXPECT_FALSE(isWhite(image.pixel(w / 2, h / 2))) << "shape " << id;
        // A near-white pixel on the outline would be part of the shape yet look like the
        // outside: the edge must blend into the face, not into white.
        int fringe = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = image.pixel(x, y);
                if (isWhite(c))
                    continue;
                const bool onEdge = (x > 0 && isWhite(image.pixel(x - 1, y))) ||
                                    (x + 1 < w && isWhite(image.pixel(x + 1, y))) ||
                                    (y > 0 && isWhite(image.pixel(x, y - 1))) ||
                                    (y + 1 < h && isWhite(image.pixel(x, y + 1)));
                if (onEdge && qMin(qRed(c), qMin(qGreen(c), qBlue(c))) > 248)
                    ++fringe;
            }
        EXPECT_EQ(fringe, 0) << "shape " << id;
    }
}

TEST(SkinPictures, TransparentColoursOfThumbAndHeaderBoxes) {
    const QImage thumb = picture(308).convertToFormat(QImage::Format_RGB32);
    const QRgb key = thumb.pixel(0, 0);
    EXPECT_NE(thumb.pixel(11, 5), key);

    const QImage boxes = picture(292).convertToFormat(QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    EXPECT_EQ(boxes.pixel(0, 0), magenta);
    // Image 1 is the empty box, image 2 the checked one: both visible, and different.
    int opaque1 = 0, opaque2 = 0, differ = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb a = boxes.pixel(16 + x, y), b = boxes.pixel(32 + x, y);
            opaque1 += a != magenta;
            opaque2 += b != magenta;
            differ += a != b;
        }
    EXPECT_GT(opaque1, 60);
    EXPECT_GT(opaque2, 60);
    EXPECT_GT(differ, 20);
}

} // namespace
