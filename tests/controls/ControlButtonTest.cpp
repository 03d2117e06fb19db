// SPDX-License-Identifier: GPL-3.0-or-later
#include "CControlButton.h"
#include "SkinFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor kBackground(90, 90, 90);
const QColor kNormal(200, 0, 0);
const QColor kHover(0, 200, 0);
const QColor kPressed(0, 0, 200);

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

QColor pixelAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point);
}

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A plain window with one 20 x 20 button at (20, 20).
struct ButtonWindow {
    QWidget window;
    CControlButton* button;

    ButtonWindow() : button(new CControlButton(1004, &window)) {
        window.setAutoFillBackground(true);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, kBackground);
        window.setPalette(colours);
        window.resize(100, 60);
        button->setGeometry(20, 20, 20, 20);
    }

    // Shown with the pointer outside the button. Qt drops a move to where the pointer already
    // is, so a test that moves onto the button right where an earlier window's test left the
    // pointer would see no enter event without this first move.
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::mouseMove(window.windowHandle(), QPoint(90, 5));
        return true;
    }
};

QRegion runsOf(std::initializer_list<QRect> rects) {
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

} // namespace

TEST(ControlButtonRegion, NonWhiteRunsBecomeTheRegion) {
    // Row 0: runs at columns 1-2 and 4; row 1 all white; row 2 one run over the whole row.
    // A pixel one step from white still counts as part of the shape.
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(1, 0, Qt::black);
    image.setPixelColor(2, 0, QColor(254, 255, 255));
    image.setPixelColor(4, 0, Qt::red);
    for (int x = 0; x < 6; ++x)
        image.setPixelColor(x, 2, QColor(10, 20, 30));
    const QRegion expected = runsOf({QRect(1, 0, 2, 1), QRect(4, 0, 1, 1), QRect(0, 2, 6, 1)});
    EXPECT_TRUE(CControlButton::regionFromImage(image).xored(expected).isEmpty());

    EXPECT_TRUE(CControlButton::regionFromImage(solidImage(8, 5, Qt::white)).isEmpty());
    EXPECT_EQ(CControlButton::regionFromImage(solidImage(8, 5, Qt::blue)), QRegion(0, 0, 8, 5));
}

TEST(ControlButtonRegion, ManyRunsAreAllKept) {
    // A checkerboard of 100 x 60 has 3000 single-pixel runs, more than one batch.
    QImage image(100, 60, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    const QRegion region = CControlButton::regionFromImage(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(region.contains(QPoint(x, y)), (x + y) % 2 == 0) << x << "," << y;
}

TEST(ControlButtonRegion, PicturesByIdAndMissingId) {
    SkinFixture skin;
    skin.add(9001, solidImage(4, 4, Qt::white)).add(9002, solidImage(4, 4, Qt::green));
    ASSERT_EQ(skin.install(), QString());
    const auto allWhite = CControlButton::regionFromBitmap(9001);
    ASSERT_TRUE(allWhite.has_value());
    EXPECT_TRUE(allWhite->isEmpty());
    EXPECT_EQ(CControlButton::regionFromBitmap(9002), QRegion(0, 0, 4, 4));
    EXPECT_FALSE(CControlButton::regionFromBitmap(9999).has_value());
}

TEST(ControlButtonShape, ShapeDecidesWhereTheButtonShowsAndTakesClicks) {
    // A 20 x 20 shape whose left half is white: only the right half is the button.
    QImage halfShape = solidImage(20, 20, Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            halfShape.setPixelColor(x, y, Qt::black);
    SkinFixture skin;
    skin.add(9010, halfShape)
        .add(9011, solidImage(20, 20, Qt::white))
        .add(9012, solidImage(20, 20, Qt::black))
        .add(9013, solidImage(20, 20, kNormal));
    ASSERT_EQ(skin.install(), QString());

    struct Case {
        int shapeId;
        bool leftHalf;
        bool rightHalf;
    };
    const Case cases[] = {
        {9010, false, true}, {9011, false, false}, {9012, true, true}, {9999, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shapeId);
        ButtonWindow w;
        w.button->SetImages(9013, 9013, 9013);
        w.button->SetShape(c.shapeId);
        ASSERT_TRUE(w.show());
        QSignalSpy clicks(w.button, &QAbstractButton::clicked);
        const QPoint left(24, 30), right(35, 30);
        EXPECT_EQ(pixelAt(w.window, left) == kNormal, c.leftHalf);
        EXPECT_EQ(pixelAt(w.window, right) == kNormal, c.rightHalf);
        EXPECT_EQ(pixelAt(w.window, left) == kBackground, !c.leftHalf);
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, left);
        EXPECT_EQ(clicks.count(), c.leftHalf ? 1 : 0);
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, right);
        EXPECT_EQ(clicks.count(), (c.leftHalf ? 1 : 0) + (c.rightHalf ? 1 : 0));
    }
}

TEST(ControlButtonFace, HoverCycleAndPressedOverlay) {
    SkinFixture skin;
    // The pressed image covers only the top-left quarter, so the overlay and what lies
    // under it can both be seen.
    skin.add(9020, solidImage(20, 20, kNormal))
        .add(9021, solidImage(20, 20, kHover))
        .add(9022, solidImage(10, 10, kPressed));
    ASSERT_EQ(skin.install(), QString());
    ButtonWindow w;
    w.button->SetImages(9021, 9020, 9022);
    ASSERT_TRUE(w.show());
    PaintCounter counter;
    w.button->installEventFilter(&counter);
    QWindow* window = w.window.windowHandle();
    const QPoint inside(30, 30), corner(21, 21), outside(80, 50);

    QTest::mouseMove(window, outside);
    EXPECT_EQ(pixelAt(w.window, inside), kNormal);
    EXPECT_EQ(w.button->shownImageId(), 9020);

    QTest::mouseMove(window, inside);
    EXPECT_TRUE(w.button->isTracking());
    ASSERT_TRUE(waitFor([&] { return w.button->isHovering(); }));
    EXPECT_EQ(pixelAt(w.window, inside), kHover);
    EXPECT_EQ(w.button->shownImageId(), 9021);

    // Further movement inside asks for nothing more, so nothing is repainted.
    QTest::qWait(20);
    const int paintsAfterHover = counter.paints;
    QTest::mouseMove(window, inside + QPoint(3, 2));
    QTest::mouseMove(window, inside + QPoint(5, 4));
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, paintsAfterHover);

    // Held down: the pressed image over the hover image.
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    EXPECT_EQ(pixelAt(w.window, corner), kPressed);
    EXPECT_EQ(pixelAt(w.window, inside + QPoint(5, 5)), kHover);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside);
    EXPECT_EQ(pixelAt(w.window, corner), kHover);

    QTest::mouseMove(window, outside);
    ASSERT_TRUE(waitFor([&] { return !w.button->isHovering(); }));
    EXPECT_FALSE(w.button->isTracking());
    EXPECT_EQ(pixelAt(w.window, inside), kNormal);

    // A new entry switches to the hover image again.
    QTest::mouseMove(window, inside);
    ASSERT_TRUE(waitFor([&] { return w.button->isHovering(); }));
    EXPECT_EQ(pixelAt(w.window, inside), kHover);
}

TEST(ControlButtonFace, OneImageLooksTheSameInEveryStateAndDisabledDrawsTheSame) {
    SkinFixture skin;
    skin.add(9030, solidImage(20, 20, kNormal));
    ASSERT_EQ(skin.install(), QString());
    ButtonWindow w;
    w.button->SetImages(9030, 9030, 9030);
    ASSERT_TRUE(w.show());
    QWindow* window = w.window.windowHandle();
    const QImage atRest = w.button->grab().toImage();
    QTest::mouseMove(window, QPoint(30, 30));
    ASSERT_TRUE(waitFor([&] { return w.button->isHovering(); }));
    EXPECT_EQ(w.button->grab().toImage(), atRest);
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(w.button->grab().toImage(), atRest);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
    w.button->setEnabled(false);
    EXPECT_EQ(w.button->grab().toImage(), atRest);
}

TEST(ControlButtonFace, NewImagesWaitForTheNextRepaint) {
    SkinFixture skin;
    skin.add(9040, solidImage(20, 20, kNormal)).add(9041, solidImage(20, 20, kHover));
    ASSERT_EQ(skin.install(), QString());
    ButtonWindow w;
    w.button->SetImages(9040, 9040, 9040);
    ASSERT_TRUE(w.show());
    PaintCounter counter;
    w.button->installEventFilter(&counter);
    QTest::qWait(20);
    const int paintsBefore = counter.paints;
    w.button->SetImages(9041, 9041, 9041);
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, paintsBefore);
    EXPECT_EQ(w.button->normalImageId(), 9041);
    w.button->update();
    EXPECT_TRUE(waitFor([&] { return counter.paints > paintsBefore; }));
    EXPECT_EQ(pixelAt(w.window, QPoint(30, 30)), kHover);
}

namespace {

// The keyboard's focus shows as a ring in the palette's highlight colour along the shape; a
// click gives the focus without the ring. Space and Enter press the focused button.
TEST(ControlButtonKeyboard, FocusRingFollowsTheShapeAndKeysPressTheButton) {
    // A 20 x 20 shape whose left half is white: the ring runs along the right half only.
    QImage halfShape = solidImage(20, 20, Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            halfShape.setPixelColor(x, y, Qt::black);
    SkinFixture skin;
    skin.add(9050, halfShape).add(9051, solidImage(20, 20, kNormal));
    ASSERT_EQ(skin.install(), QString());
    ButtonWindow w;
    w.button->SetImages(9051, 9051, 9051);
    w.button->SetShape(9050);
    auto* other = new CControlButton(1005, &w.window);
    other->setGeometry(60, 20, 20, 20);
    ASSERT_TRUE(w.show());
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    const QColor ring = w.button->palette().color(QPalette::Active, QPalette::Highlight);

    other->setFocus(Qt::MouseFocusReason);
    w.button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w.button->hasFocus());
    EXPECT_TRUE(w.button->showsFocusRing());
    EXPECT_EQ(pixelAt(w.window, QPoint(30, 21)), ring);        // the shape's top edge
    EXPECT_EQ(pixelAt(w.window, QPoint(38, 30)), ring);        // its right edge
    EXPECT_EQ(pixelAt(w.window, QPoint(35, 30)), kNormal);     // the face inside
    EXPECT_EQ(pixelAt(w.window, QPoint(24, 21)), kBackground); // outside the shape

    QSignalSpy clicks(w.button, &QAbstractButton::clicked);
    QTest::keyClick(w.button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_TRUE(clicks.wait(2000) || clicks.count() == 2);
    EXPECT_EQ(clicks.count(), 2);

    // Focus moves on: the ring goes with it; a click gives the focus but no ring.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w.button->showsFocusRing());
    EXPECT_EQ(pixelAt(w.window, QPoint(30, 21)), kNormal);
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, QPoint(35, 30));
    EXPECT_TRUE(w.button->hasFocus());
    EXPECT_FALSE(w.button->showsFocusRing());
}

} // namespace

namespace {

// A command button's face as wide as the window's (100 for a tool, 172 for a run command),
// without pictures, so whatever shows is the painted caption.
int faceWidth(CControlButton::CaptionStyle style) {
    return style == CControlButton::CaptionStyle::Tool ? 100 : 172;
}

QImage captionedFace(const QString& caption, CControlButton::CaptionStyle style) {
    QWidget window;
    auto* button = new CControlButton(1000, &window);
    button->setGeometry(0, 0, faceWidth(style), 36);
    if (!caption.isEmpty())
        button->SetCaption(caption, style);
    window.resize(faceWidth(style), 36);
    window.show();
    return button->grab().toImage();
}

int differingPixels(const QImage& a, const QImage& b, const QRect& where) {
    int count = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

// The caption is painted over the pictures, beside their icon, so a translated caption shows
// as such; a long one is made smaller to fit instead of running over the face's edge.
TEST(ControlButtonCaption, IsPaintedInTheUsersLanguageBesideTheIcon) {
    for (const auto style :
         {CControlButton::CaptionStyle::Tool, CControlButton::CaptionStyle::Accent}) {
        const QImage bare = captionedFace({}, style);
        QWidget window;
        CControlButton button(1000, &window);
        button.setGeometry(0, 0, faceWidth(style), 36);
        button.SetCaption(QStringLiteral("Hinzufügen"), style);
        const QRect text = button.captionRect();
        ASSERT_TRUE(QRect(0, 0, faceWidth(style), 36).contains(text));
        EXPECT_LE(QFontMetrics(button.captionFont()).horizontalAdvance(button.text()),
                  text.width());
        EXPECT_EQ(button.text(), QStringLiteral("Hinzufügen"));

        const QImage english = captionedFace(QStringLiteral("Add"), style);
        const QImage german = captionedFace(QStringLiteral("Hinzufügen"), style);
        EXPECT_GT(differingPixels(bare, english, text), 20);
        EXPECT_GT(differingPixels(english, german, text), 20);
        // Nothing is painted over the icon at the left.
        const QRect icon(0, 0, text.left(), 36);
        EXPECT_EQ(differingPixels(bare, german, icon), 0);
    }
}
