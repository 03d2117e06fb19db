// SPDX-License-Identifier: GPL-3.0-or-later
#include "CBitmapSlider.h"
#include "SkinFixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Channel pictures encode their column in red and blue and their look in green, so a
// rendered column tells which picture it came from and from which column.
QImage channelImage(int width, int height, bool marked) {
    // The format has no alpha channel, so a colour written here reads back unchanged from a
    // rendered slider. Red alone repeats after 256 columns; blue tells the repeats apart. Column
    // 300 gets red 44 and blue 100, while column 44 gets red 44 and blue 0.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x & 0xFF, marked ? 200 : 40, (x >> 8) * 100));
    return image;
}

// Both thumb colours have green 255, which neither channel picture uses (40 or 200), so a thumb
// pixel cannot pass for a channel pixel.
const QColor kThumb(255, 255, 0);
const QColor kDraggingThumb(0, 255, 255);

// 23 x 11 thumb: a 15 x 7 body on the transparent colour (the top-left pixel's colour).
QImage thumbImage(QColor body, QColor around) {
    // The body fills columns 4 to 18 and rows 2 to 8, which leaves a border on each side. Pixel
    // (0, 0) therefore always has the surround colour, as the choice of the transparent colour
    // requires.
    QImage image = solidImage(23, 11, around);
    for (int y = 2; y < 9; ++y)
        for (int x = 4; x < 19; ++x)
            image.setPixelColor(x, y, body);
    return image;
}

// Shares one installed skin among the tests, because the pictures are only read after
// installation. The sliders themselves are local to each test, so position, marks and focus do not
// carry over. Note the two helpers that differ only in case: SetUp is GoogleTest's hook, setUp
// prepares one slider.
class BitmapSliderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        skin = new SkinFixture;
        // The pictures come in pairs of equal size, plain first and marked second, in three
        // widths: 315, 73 and 419. The tests pass the numbers of a pair together, and the expected
        // pixels below depend on these widths.
        skin->add(9306, channelImage(315, 17, false))
            .add(9307, channelImage(315, 17, true))
            .add(9300, channelImage(73, 17, false))
            .add(9299, channelImage(73, 17, true))
            .add(9314, channelImage(419, 18, false))
            .add(9319, channelImage(419, 18, true))
            .add(9308, thumbImage(kThumb, QColor(255, 0, 255)))
            // The dragged thumb's surround is not the transparent colour: it is still
            // transparent because both thumbs share the mask of the thumb at rest.
            .add(9309, thumbImage(kDraggingThumb, Qt::white));
        // The error text is only stored here and asserted in SetUp, so a failed installation is
        // reported by each test instead of once for the suite.
        installError = skin->install();
    }
    static void TearDownTestSuite() { delete skin; }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a skin that
    // was not installed.
    void SetUp() override { ASSERT_EQ(installError, QString()); }

    // Set up the way the windows do: pictures, focus frame off, range, margins.
    static void setUp(CBitmapSlider& slider, int channel, int marked, int maximum, int position) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with a slider that is not fully prepared and may report follow-up failures.
        ASSERT_TRUE(slider.SetChannelImages(channel, marked));
        ASSERT_TRUE(slider.SetThumbImages(9308, 9309));
        slider.SetFocusFrame(false);
        // The range has to come before the position, because SetPos clamps to the range in force
        // at that moment.
        slider.SetRange(0, maximum);
        slider.SetPos(position);
        slider.SetMargins(2, 2, 3, 0);
    }

    // Grabbing paints the widget into a picture even when it has never been shown, so most tests
    // here need no window.
    static QImage render(CBitmapSlider& slider) { return slider.grab().toImage(); }

    static SkinFixture* skin;
    static QString installError;
};

SkinFixture* BitmapSliderTest::skin = nullptr;
QString BitmapSliderTest::installError;

// Returns whether the pixel comes from the marked picture, and on the way expects red and blue to
// match the column. A channel that is stretched or shifted thus fails here even if the right
// picture was chosen.
bool isMarkedColumn(const QImage& image, int x, int y) {
    const QColor colour = image.pixelColor(x, y);
    EXPECT_EQ(colour.red(), x & 0xFF) << "column " << x;
    EXPECT_EQ(colour.blue(), (x >> 8) * 100) << "column " << x;
    return colour.green() == 200;
}

} // namespace

TEST_F(BitmapSliderTest, SetUpTakesThePictureSizes) {
    CBitmapSlider slider(1140);
    slider.move(7, 9);
    // Taking the channel pictures resizes the slider to 315 x 17 but must keep the place given by
    // move, which is why it is moved first.
    setUp(slider, 9306, 9307, 10000, 0);
    EXPECT_EQ(slider.geometry(), QRect(7, 9, 315, 17));
    EXPECT_EQ(slider.GetThumbWidth(), 23);
    EXPECT_EQ(slider.GetThumbHeight(), 11);
    // No picture 9998 is in the skin. Each half of a pair is tried as the missing one, since a
    // pair with either half missing must be refused.
    EXPECT_FALSE(slider.SetChannelImages(9306, 9998));
    EXPECT_FALSE(slider.SetChannelImages(9998, 9307));
    EXPECT_FALSE(slider.SetThumbImages(9308, 9998));
    EXPECT_FALSE(slider.SetThumbImages(9998, 9309));
}

TEST_F(BitmapSliderTest, PixelsAndValues) {
    struct Case {
        int channel, marked, maximum;
        int value, pixel;
    };
    // usable = width - 2 - 2 - 23; first pixel = 2 + 23 / 2 = 13.
    const Case pixelCases[] = {
        {9306, 9307, 10000, 0, 13},       {9306, 9307, 10000, 1, 13},
        {9306, 9307, 10000, 5000, 157},   {9306, 9307, 10000, 9999, 300},
        {9306, 9307, 10000, 10000, 301},  {9300, 9299, 100000, 30000, 26},
        {9300, 9299, 100000, 100000, 59}, {9314, 9319, 10000, 10000, 405},
        {9314, 9319, 1000, 333, 143},
    };
    // For the 315 pixel channel the usable width is 288. Value 5000 gives 5000 * 288 / 10000 =
    // 144, plus 13 is 157. Value 9999 gives 287.97, which is cut to 287 and so lands on 300, one
    // pixel before the maximum.
    for (const Case& c : pixelCases) {
        CBitmapSlider slider;
        setUp(slider, c.channel, c.marked, c.maximum, 0);
        EXPECT_EQ(slider.pixelOfValue(c.value), c.pixel) << c.channel << " value " << c.value;
    }
    // The way back also cuts fractions, towards zero: pixel 14 is 10000 / 288 = 34.7, so 34, and
    // pixel 12 is -34, not -35. Results are not clamped, as 10034 for pixel 302 shows. A round
    // trip can lose precision: with the 73 pixel channel 30000 maps to pixel 26, which maps back
    // to 28260.
    const Case valueCases[] = {
        {9306, 9307, 10000, 0, 13},      {9306, 9307, 10000, 34, 14},
        {9306, 9307, 10000, 5000, 157},  {9306, 9307, 10000, 10000, 301},
        {9306, 9307, 10000, 10034, 302}, {9306, 9307, 10000, -34, 12},
        {9300, 9299, 100000, 28260, 26},
    };
    for (const Case& c : valueCases) {
        CBitmapSlider slider;
        setUp(slider, c.channel, c.marked, c.maximum, 0);
        EXPECT_EQ(slider.valueOfPixel(c.pixel), c.value) << c.channel << " pixel " << c.pixel;
    }
}

TEST_F(BitmapSliderTest, PositionAndMarksAreClamped) {
    CBitmapSlider slider;
    setUp(slider, 9306, 9307, 10000, 0);
    slider.SetPos(12000);
    EXPECT_EQ(slider.GetPos(), 10000);
    slider.SetPos(-5);
    EXPECT_EQ(slider.GetPos(), 0);
    slider.SetMarkBegin(-1);
    slider.SetMarkEnd(20000);
    EXPECT_EQ(slider.GetMarkBegin(), 0);
    EXPECT_EQ(slider.GetMarkEnd(), 10000);
    // Narrowing the range must pull an existing position along: 800 is valid until the maximum
    // becomes 500.
    slider.SetPos(800);
    slider.SetRange(0, 500);
    EXPECT_EQ(slider.GetPos(), 500);
}

TEST_F(BitmapSliderTest, PressBesideTheThumbJumpsAndPressOnItKeepsTheGrip) {
    CBitmapSlider slider(1140);
    setUp(slider, 9306, 9307, 10000, 0);
    // Both signals carry the control's number and the position. They arrive only once the event
    // loop has run, so each check of a count is preceded by processEvents, except where the test
    // shows that nothing has been sent yet.
    QSignalSpy moving(&slider, &CBitmapSlider::moving);
    QSignalSpy released(&slider, &CBitmapSlider::released);

    // Beside: the thumb centre jumps to the pointer, one moving notification, queued.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(157, 8));
    EXPECT_TRUE(slider.isDragging());
    EXPECT_EQ(slider.GetPos(), 5000);
    EXPECT_EQ(moving.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(moving.count(), 1);
    EXPECT_EQ(moving.at(0), (QList<QVariant>{1140, 5000}));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(157, 8));
    QCoreApplication::processEvents();
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0), (QList<QVariant>{1140, 5000}));
    EXPECT_FALSE(slider.isDragging());

    // On the thumb, 5 pixels right of its centre: nothing moves until the pointer does,
    // then the thumb follows with the same offset.
    moving.clear();
    released.clear();
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(162, 8));
    QTest::mouseMove(&slider, QPoint(162, 8));
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.GetPos(), 5000);
    EXPECT_EQ(moving.count(), 0);
    // The pointer is still 5 pixels right of the centre, so the centre goes to 167. That is 154
    // pixels past the first one, and 154 * 10000 / 288 gives 5347.
    QTest::mouseMove(&slider, QPoint(172, 8));
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.GetPos(), 5347);
    ASSERT_EQ(moving.count(), 1);
    EXPECT_EQ(moving.at(0), (QList<QVariant>{1140, 5347}));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(172, 8));
    QCoreApplication::processEvents();
    EXPECT_EQ(released.count(), 1);

    // A press on the thumb and a release without any movement still reports the release.
    moving.clear();
    released.clear();
    // Value 5347 maps back to pixel 166 although the thumb was dragged to 167, because both
    // conversions cut fractions. The click is still well within the thumb, so it must not cause a
    // jump.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.pixelOfValue(5347), 8));
    QCoreApplication::processEvents();
    EXPECT_EQ(moving.count(), 0);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0), (QList<QVariant>{1140, 5347}));
}

TEST_F(BitmapSliderTest, DraggingPastTheEndsStopsThereAndTheOddThumbRepeatsAtTheRight) {
    CBitmapSlider slider(1141);
    setUp(slider, 9306, 9307, 10000, 0);
    QSignalSpy moving(&slider, &CBitmapSlider::moving);
    // Pixel 13 is the thumb's centre at position 0, so the press sends nothing and the grip offset
    // is zero; the pointer's x is then the wanted centre.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(13, 8));
    for (int x : {400, 401, 402})
        QTest::mouseMove(&slider, QPoint(x, 8));
    QCoreApplication::processEvents();
    // The clamped x (302) lies one pixel right of the maximum's pixel (301), so each
    // movement there posts the maximum again.
    ASSERT_EQ(moving.count(), 3);
    for (const QList<QVariant>& notification : moving)
        EXPECT_EQ(notification, (QList<QVariant>{1141, 10000}));
    EXPECT_EQ(slider.GetPos(), 10000);

    // The left end has no such gap: the limit 2 + 11 = 13 is also the pixel of value 0. Only the
    // first of the three movements changes anything, so one notification is expected.
    moving.clear();
    for (int x : {-40, -41, -60})
        QTest::mouseMove(&slider, QPoint(x, 8));
    QCoreApplication::processEvents();
    ASSERT_EQ(moving.count(), 1);
    EXPECT_EQ(moving.at(0), (QList<QVariant>{1141, 0}));
    EXPECT_EQ(slider.GetPos(), 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(-60, 8));
}

TEST_F(BitmapSliderTest, KeysClampAndPostOneReleasedEach) {
    struct Case {
        int start;
        Qt::Key key;
        int expected;
    };
    // The arrow keys step by 1 and the page keys by 20, with Up and Left towards the minimum.
    // Several rows start at or near an end: 10 with PageUp stops at 0, and End at 10000 changes
    // nothing but must still post a released notification.
    const Case cases[] = {
        {500, Qt::Key_End, 10000},     {10000, Qt::Key_End, 10000}, {500, Qt::Key_Home, 0},
        {10, Qt::Key_PageUp, 0},       {500, Qt::Key_PageUp, 480},  {9990, Qt::Key_PageDown, 10000},
        {500, Qt::Key_PageDown, 520},  {0, Qt::Key_Left, 0},        {500, Qt::Key_Up, 499},
        {10000, Qt::Key_Right, 10000}, {500, Qt::Key_Down, 501},
    };
    for (const Case& c : cases) {
        // QTest::toString hands over a text the caller must free.
        const std::unique_ptr<char[]> keyName(QTest::toString(c.key));
        SCOPED_TRACE(keyName.get());
        CBitmapSlider slider(1142);
        setUp(slider, 9314, 9319, 10000, c.start);
        QSignalSpy moving(&slider, &CBitmapSlider::moving);
        QSignalSpy released(&slider, &CBitmapSlider::released);
        QTest::keyClick(&slider, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(slider.GetPos(), c.expected);
        EXPECT_EQ(moving.count(), 0);
        ASSERT_EQ(released.count(), 1);
        EXPECT_EQ(released.at(0), (QList<QVariant>{1142, c.expected}));
    }
    // A key without a meaning for the slider must not post anything, unlike a known key that
    // leaves the position as it was.
    CBitmapSlider slider;
    setUp(slider, 9314, 9319, 10000, 500);
    QSignalSpy released(&slider, &CBitmapSlider::released);
    QTest::keyClick(&slider, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(released.count(), 0);
    EXPECT_EQ(slider.GetPos(), 500);
}

TEST_F(BitmapSliderTest, MarkModesDrawTheRightColumnsOfEachPicture) {
    // A run of columns that includes from and excludes to, so the end of one segment is the start
    // of the next.
    struct Segment {
        int from, to;
        bool marked;
    };
    // Mode 0 shows the marked picture throughout and ignores both marks. Mode 1 marks from begin
    // to the right edge and ignores end, even when end is 0. Mode 2 marks only between the two. A
    // mark at either end of the range reaches the picture's edge, column 0 or 315, rather than the
    // thumb's pixel 13 or 301.
    struct Case {
        int mode, begin, end;
        std::vector<Segment> segments;
    };
    // Pixels of the marks: 2500 -> 85, 5000 -> 157, 7500 -> 229.
    const Case cases[] = {
        {0, 2500, 7500, {{0, 315, true}}},
        {1, 0, 7500, {{0, 315, true}}},
        {1, 5000, 0, {{0, 157, false}, {157, 315, true}}},
        {2, 0, 10000, {{0, 315, true}}},
        {2, 2500, 7500, {{0, 85, false}, {85, 229, true}, {229, 315, false}}},
        {2, 0, 5000, {{0, 157, true}, {157, 315, false}}},
        {2, 5000, 10000, {{0, 157, false}, {157, 315, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.begin << ".." << c.end);
        CBitmapSlider slider;
        setUp(slider, 9306, 9307, 10000, 0);
        slider.SetMarkBegin(c.begin);
        slider.SetMarkEnd(c.end);
        slider.SetMarkMode(c.mode);
        const QImage image = render(slider);
        // Rows 0 and 16 lie above and below the thumb, which covers rows 3 to 13, so the thumb at
        // position 0 does not hide the channel columns being compared.
        for (const Segment& segment : c.segments)
            for (int x = segment.from; x < segment.to; ++x)
                for (int y : {0, 16})
                    ASSERT_EQ(isMarkedColumn(image, x, y), segment.marked) << x << "," << y;
    }
}

TEST_F(BitmapSliderTest, ThumbIsDrawnTransparentlyAtItsPosition) {
    CBitmapSlider slider;
    setUp(slider, 9306, 9307, 10000, 5000);
    // Thumb centre 157: the picture spans columns 146-168 and rows 3-13.
    const QPoint body(157, 8), corner(146, 3), bodyEdge(150, 5), besideBody(149, 5);
    QImage image = render(slider);
    EXPECT_EQ(image.pixelColor(body), kThumb);
    EXPECT_EQ(image.pixelColor(bodyEdge), kThumb);
    EXPECT_TRUE(isMarkedColumn(image, corner.x(), corner.y()));
    EXPECT_TRUE(isMarkedColumn(image, besideBody.x(), besideBody.y()));

    // Pressing exactly on the centre starts a drag without moving the thumb, so the same points
    // can be compared with the dragged picture.
    QTest::mousePress(&slider, Qt::LeftButton, {}, body);
    image = render(slider);
    EXPECT_EQ(image.pixelColor(body), kDraggingThumb);
    EXPECT_TRUE(isMarkedColumn(image, corner.x(), corner.y()));
    EXPECT_TRUE(isMarkedColumn(image, besideBody.x(), besideBody.y()));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, body);
    EXPECT_EQ(render(slider).pixelColor(body), kThumb);
}

TEST_F(BitmapSliderTest, DisabledDrawsTheSameAndIgnoresInput) {
    CBitmapSlider slider;
    setUp(slider, 9306, 9307, 10000, 2000);
    const QImage enabled = render(slider);
    slider.setEnabled(false);
    EXPECT_EQ(render(slider), enabled);
    QSignalSpy moving(&slider, &CBitmapSlider::moving);
    // At position 2000 the thumb's centre is pixel 70, so a press at 250 is beside it and would
    // make an enabled slider jump.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(250, 8));
    QTest::keyClick(&slider, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.GetPos(), 2000);
    EXPECT_EQ(moving.count(), 0);
}

TEST_F(BitmapSliderTest, FocusFrameOnlyWhenAskedFor) {
    CBitmapSlider slider;
    setUp(slider, 9306, 9307, 10000, 0);
    const QImage plain = render(slider);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    // The event is sent directly, so the slider reacts as if focused without a visible, active
    // window.
    QApplication::sendEvent(&slider, &focusIn);
    EXPECT_EQ(render(slider), plain);
    slider.SetFocusFrame(true);
    const QImage framed = render(slider);
    EXPECT_NE(framed, plain);
    // Only the outline differs.
    EXPECT_EQ(framed.copy(1, 1, 313, 15), plain.copy(1, 1, 313, 15));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&slider, &focusOut);
    EXPECT_EQ(render(slider), plain);
}

TEST_F(BitmapSliderTest, WithoutPicturesOnlyTheBackgroundShows) {
    CBitmapSlider slider;
    slider.resize(40, 12);
    QPalette colours = slider.palette();
    colours.setColor(QPalette::Window, QColor(12, 34, 56));
    slider.setPalette(colours);
    const QImage image = render(slider);
    for (const QPoint& point : {QPoint(0, 0), QPoint(20, 6), QPoint(39, 11)})
        EXPECT_EQ(image.pixelColor(point), QColor(12, 34, 56));
}

namespace {

// Screen readers see a slider with its range and value, follow its changes and may set it,
// which reaches the owner as a move of the thumb would.
TEST_F(BitmapSliderTest, ReportsItsValueToScreenReadersAndTakesOneFromThem) {
    // The accessible interface comes from Qt, which keeps it in its own cache, so the test must
    // not delete it.
    CBitmapSlider slider(1140);
    setUp(slider, 9306, 9307, 1000, 250);
    slider.setAccessibleName(QStringLiteral("Position"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Position"));
    QAccessibleValueInterface* value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 250);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 1000);
    slider.SetPos(400);
    EXPECT_EQ(value->currentValue().toInt(), 400);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("400"));

    QSignalSpy moving(&slider, &CBitmapSlider::moving);
    // A value past the maximum is clamped to 1000 before it is stored and reported. The
    // notification is queued like one from the mouse, hence processEvents before the count.
    value->setCurrentValue(1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.GetPos(), 1000);
    ASSERT_EQ(moving.count(), 1);
    EXPECT_EQ(moving.at(0).at(0).toInt(), 1140);
    EXPECT_EQ(moving.at(0).at(1).toInt(), 1000);
    // A disabled slider takes nothing.
    slider.setEnabled(false);
    value->setCurrentValue(100);
    EXPECT_EQ(slider.GetPos(), 1000);
}

TEST_F(BitmapSliderTest, KeyboardFocusShowsARingAndAClickDoesNot) {
    QWidget window;
    auto* slider = new CBitmapSlider(0, &window);
    setUp(*slider, 9306, 9307, 10000, 0);
    auto* other = new CBitmapSlider(0, &window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // Real focus needs an active window, so the focus changes below mean nothing until activation
    // has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The first slider has to be without focus for the reference picture; the second one exists
    // only to hold the focus meanwhile.
    other->setFocus(Qt::MouseFocusReason);
    const QImage plain = render(*slider);
    slider->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(slider->showsFocusRing());
    const QImage ringed = render(*slider);
    const QColor ring = slider->palette().color(QPalette::Active, QPalette::Highlight);
    // The ring is checked at the top and bottom row of one column. It appears although setUp
    // turned the focus frame off, so the two are separate settings.
    EXPECT_EQ(ringed.pixelColor(150, 0), ring);
    EXPECT_EQ(ringed.pixelColor(150, 16), ring);
    // Only the edge changes; the channel inside shows as before.
    EXPECT_EQ(ringed.copy(3, 3, 100, 11), plain.copy(3, 3, 100, 11));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(render(*slider), plain);
    // At position 0 the thumb spans columns 2 to 24, so the click hits it and leaves the position
    // alone. The slider gains focus, but from the mouse, and must not show the ring.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_FALSE(slider->showsFocusRing());
}

} // namespace
