// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinArt.h"

#include "ButtonCaption.h"
#include "ClipDialogGeometry.h"
#include "MainWindowGeometry.h"
#include "SkinPalette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

using namespace SkinPalette;

namespace {

// The size is in pixels, not points, so the text keeps its size in the pictures whatever the
// screen's resolution is.
QFont skinFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Blends each channel linearly: t = 0 gives a, 1 gives b, and 0.5 between reds of 100 and 200
// gives 150. The result is opaque, as the alpha of the two colours is not carried over. Keep t
// between 0 and 1; it is not clamped.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Top and bottom are painter coordinates, not relative to the shape being filled, so callers pass
// the range the shape covers. Beyond it the end colours continue.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void drawPanel(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A one pixel pen is centred on its path, so the half pixel inset makes it fill whole pixels.
    // The rectangle (8, 8, 435, 312) becomes a path from 8.5 to 442.5 across, whose stroke fills
    // columns 8 and 442, the first and last of the panel.
    const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(panelBorder, 1));
    p.setBrush(panelFill);
    p.drawRoundedRect(f, 6, 6);
    p.setPen(QPen(panelInnerEdge, 1));
    p.setBrush(Qt::NoBrush);
    // One pixel further in with a radius one smaller, so the inner edge runs parallel to the
    // border round the corners. The empty brush keeps the fill as it is.
    p.drawRoundedRect(f.adjusted(1, 1, -1, -1), 5, 5);
    p.restore();
}

// The dark, recessed area a video picture is drawn into.
void drawScreen(QPainter& p, const QRect& r, qreal glyph) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Grown by half a pixel, so the frame lies just outside r and a picture that fills r does not
    // cover it.
    const QRectF f = QRectF(r).adjusted(-0.5, -0.5, 0.5, 0.5);
    p.setPen(QPen(panelInnerEdge, 1));
    p.setBrush(Qt::NoBrush);
    // A light outline one pixel lower. The dark frame drawn next covers most of it and leaves a
    // bright lip at the bottom, which makes the area look sunk in.
    p.drawRoundedRect(f.adjusted(0, 1, 0, 1), 3, 3);
    p.setPen(QPen(screenBottom.darker(140), 1));
    p.setBrush(vertical(r.top(), r.bottom(), screenTop, screenBottom));
    p.drawRoundedRect(f, 3, 3);
    // Both stops have the same colour and differ in alpha alone, so the glow fades out without a
    // visible rim.
    QRadialGradient glow(r.center(), r.width() * 0.45);
    glow.setColorAt(0, QColor(90, 130, 104, 60));
    glow.setColorAt(1, QColor(90, 130, 104, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(f.adjusted(1, 1, -1, -1), 2, 2);
    // QRect::center() lies half a pixel before the true middle at even sizes, hence the + 1. For a
    // width of 100 at x = 0 and a glyph of 30, 49 + 1 - 15 = 35 leaves 35 pixels on either side.
    const QRectF box(r.center().x() + 1 - glyph / 2, r.center().y() + 1 - glyph / 2, glyph, glyph);
    LineIcons::draw(p, LineIcons::Note,
                    QRectF(std::round(box.x()), std::round(box.y()), glyph, glyph), screenGlyph,
                    screenTop);
    p.restore();
}

void drawBase(QPainter& p, QSize size) {
    p.fillRect(QRect(QPoint(0, 0), size), vertical(0, size.height(), baseTop, baseBottom));
}

} // namespace

// Fills images, keyed by picture number. The main background comes first and is stored in
// backdrop, because addMainButton cuts the ground under each button out of it; a button added
// earlier would have nothing to stand on. The geometry headers supply the sizes, so a changed
// control rectangle carries over to its pictures.
SkinArt::SkinArt() {
    namespace M = MainWindowGeometry;

    const QImage main = mainBackground();
    images[290] = main;
    images[311] = clipBackground();
    backdrop = main;

    // The three numbers after the face are the hover, normal and disabled pictures, with 0 for a
    // look that has none. So 1001 gets 226, 180 and 280, while 1000 has no disabled picture.
    addMainButton(1000, {Kind::Tool, LineIcons::Add, true}, 178, 177, 0);
    addMainButton(1001, {Kind::Tool, LineIcons::Clip, true}, 226, 180, 280);
    addMainButton(1092, {Kind::Tool, LineIcons::Remove, true}, 188, 189, 229);
    addMainButton(1095, {Kind::Tool, LineIcons::Clear, true}, 269, 191, 212);
    addMainButton(1102, {Kind::Tool, LineIcons::FileInfo, true}, 244, 243, 261);
    addMainButton(1115, {Kind::Tool, LineIcons::Settings, true}, 196, 197, 200);
    addMainButton(1090, {Kind::Tool, LineIcons::Help, true}, 182, 181, 0);
    addMainButton(1076, {Kind::Tool, LineIcons::Browse, false}, 0, 199, 0);
    addMainButton(1005, {Kind::Tool, LineIcons::OpenFolder, false}, 0, 204, 0);
    addMainButton(1078, {Kind::Tool, LineIcons::Tree, false}, 0, 320, 0);
    addMainButton(1004, {Kind::Accent, LineIcons::Convert, true}, 185, 186, 279);
    addMainButton(1098, {Kind::Title, LineIcons::About, false}, 253, 254, 0);
    addMainButton(1097, {Kind::Title, LineIcons::Minimize, false}, 208, 207, 0);
    // The extra true marks the close button, whose hover face is red instead of a brighter white.
    addMainButton(1096, {Kind::Title, LineIcons::Close, false, true}, 210, 209, 0);

    // Merge has no shape: its faces cover the whole rectangle, background corners included.
    const Face merge{Kind::Accent, LineIcons::Merge, true};
    // The corners stay visible in these pictures, so they must come from the exact place on the
    // background where the button sits.
    const QImage mergeBack = crop(main, M::rectOf(1099));
    images[286] = buttonPicture(mergeBack, merge, Look::Hover, true);
    images[295] = buttonPicture(mergeBack, merge, Look::Normal, true);
    images[296] = buttonPicture(mergeBack, merge, Look::Disabled, true);

    // Play and Stop serve the main window and the clip dialog: both put them on panel fill.
    const QImage roundBack = flat(M::rectOf(1003).size(), panelFill);
    images[301] = buttonPicture(roundBack, {Kind::Round, LineIcons::Play, false}, Look::Disabled);
    images[302] = buttonPicture(roundBack, {Kind::Round, LineIcons::Play, false}, Look::Normal);
    images[310] = buttonPicture(roundBack, {Kind::Round, LineIcons::Pause, false}, Look::Normal);
    images[303] = buttonPicture(roundBack, {Kind::Round, LineIcons::Stop, false}, Look::Disabled);
    images[304] = buttonPicture(roundBack, {Kind::Round, LineIcons::Stop, false}, Look::Normal);
    images[293] = volumeIcon();

    // Channels come in pairs of one size, plain and marked. Both have their track at the same
    // place, so the two pictures line up pixel for pixel.
    images[306] = sliderChannel({315, 17}, false);
    images[307] = sliderChannel({315, 17}, true);
    images[300] = sliderChannel({73, 17}, false);
    images[299] = sliderChannel({73, 17}, true);
    images[314] = sliderChannel({419, 18}, false);
    images[319] = sliderChannel({419, 18}, true);
    images[308] = thumb(false);
    images[309] = thumb(true);

    images[292] = headerBoxes();
    images[262] = handCursor();
    images[266] = programIcon(256);
    images[249] = aboutBanner();
}

void SkinArt::addMainButton(int id, const Face& face, int hoverId, int normalId, int disabledId) {
    // The ground matters even for faces that are cut to shape: the smoothed pixels along the edge
    // are a blend of the face and what lies behind it, and on another colour they would show as a
    // fringe.
    const QImage back = crop(backdrop, MainWindowGeometry::rectOf(id));
    if (hoverId)
        images[hoverId] = buttonPicture(back, face, Look::Hover);
    if (normalId)
        images[normalId] = buttonPicture(back, face, Look::Normal);
    if (disabledId)
        images[disabledId] = buttonPicture(back, face, Look::Disabled);
}

QImage SkinArt::crop(const QImage& image, const QRect& r) {
    return image.copy(r);
}

QImage SkinArt::flat(QSize size, const QColor& colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// This has to agree with the faces drawn in buttonPicture: the same half pixel inset, the same
// radii of 7 and 9, and an ellipse for round kinds. A change in one place needs the same change in
// the other, or the cut removes part of the border or leaves ground in the corners.
QPainterPath SkinArt::outline(Kind kind, QSizeF size) {
    QPainterPath path;
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    switch (kind) {
    case Kind::Tool:
        path.addRoundedRect(r, 7, 7);
        break;
    case Kind::Accent:
        path.addRoundedRect(r, 9, 9);
        break;
    case Kind::Title:
    case Kind::Round:
        path.addEllipse(r);
        break;
    }
    return path;
}

// Marks everything outside the shape with pure white and makes sure that no pixel inside has that
// value, so white alone tells where the shape ends. The result has no alpha channel.
QImage SkinArt::cutToShape(const QImage& face, const QPainterPath& shape) {
    QImage coverage(face.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        // The painter lives in its own block so that it has finished with the mask before the rows
        // are read.
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, Qt::black);
    }
    QImage out = face.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const uchar* cov = coverage.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Just the pixels the shape does not touch at all are cut. An edge pixel with a
            // coverage of 1 out of 255 keeps its blended colour.
            if (cov[x] == 0)
                row[x] = qRgb(255, 255, 255);
            else if ((row[x] & 0xffffff) == 0xffffff)
                row[x] = qRgb(254, 254, 254); // white inside would be cut out of the shape
        }
    }
    return out;
}

// Paints a face on a copy of the backdrop, adds the icon, and then either returns the whole
// rectangle (keepOutside) or cuts it with outline and cutToShape. The picture has the size of the
// backdrop in every look, so looks can be swapped without moving anything.
QImage SkinArt::buttonPicture(const QImage& backdrop, const Face& face, Look look,
                              bool keepOutside) const {
    const QSize s = backdrop.size();
    const qreal w = s.width(), h = s.height();
    QImage img = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QColor iconColour, iconBack;
    int iconSize = ButtonCaption::iconSize(false);

    switch (face.kind) {
    case Kind::Tool:
    case Kind::Accent: {
        const bool accent = face.kind == Kind::Accent;
        const qreal radius = accent ? 9 : 7;
        if (accent)
            iconSize = ButtonCaption::iconSize(true);
        // The disabled face is flat and uses the full height, without shadow or lift; the lift is
        // 0 for it further down too, which keeps its icon centred.
        if (look == Look::Disabled) {
            p.setPen(QPen(disabledBorder, 1));
            p.setBrush(disabledFace);
            p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
            iconColour = disabledInk;
            iconBack = disabledFace;
            break;
        }
        const bool hover = look == Look::Hover;
        // The lift is the number of rows left free below the body for the shadow. At a height of
        // 30 the hover body runs from 0.5 to 27.5 and its shadow from 2.5 to 29.5, so two rows
        // show; the normal face shows one.
        const qreal lift = hover ? 2 : 1;
        // The shadow under the face shows more when the face is lifted.
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? hoverShadow : shadow);
        p.drawRoundedRect(QRectF(0.5, 0.5 + lift, w - 1, h - 1 - lift), radius, radius);
        const QRectF body(0.5, 0.5, w - 1, h - 1 - lift);
        QColor top, bottom, border;
        if (accent) {
            top = hover ? accentHoverTop : accentTop;
            bottom = hover ? accentHoverBottom : accentBottom;
            border = accentBorder;
            // One step below white, because pure white is the value cutToShape uses for the
            // outside.
            iconColour = QColor(254, 254, 254);
        } else {
            top = hover ? hoverTop : faceTop;
            bottom = hover ? hoverBottom : faceBottom;
            border = hover ? hoverBorder : faceBorder;
            iconColour = hover ? inkHover : ink;
        }
        // Knocked out parts of an icon take a single colour, while the face is a gradient; the
        // halfway mix comes closest around the middle, where the icon is.
        iconBack = mix(top, bottom, 0.5);
        p.setPen(QPen(border, 1));
        p.setBrush(vertical(0, h, top, bottom));
        p.drawRoundedRect(body, radius, radius);
        // A light line just inside the top edge gives the face its rounded, raised look.
        p.setPen(QPen(QColor(255, 255, 255, accent ? 90 : 200), 1));
        p.setBrush(Qt::NoBrush);
        // Starts and ends one radius from the sides, so the line stays on the straight part of the
        // top edge.
        p.drawLine(QPointF(radius, 1.5), QPointF(w - radius, 1.5));
        break;
    }
    case Kind::Title: {
        iconSize = 14;
        const bool hover = look == Look::Hover;
        // Translucent white lets the title band's own gradient show through; hovering raises the
        // alpha from 22 to 60 for the fill and from 56 to 120 for the ring. A disabled title
        // button would look like a normal one, and the constructor asks for none.
        QColor fill(255, 255, 255, hover ? 60 : 22), ring(255, 255, 255, hover ? 120 : 56);
        if (hover && face.closeButton) {
            fill = QColor(204, 66, 52);
            ring = QColor(232, 120, 106);
        }
        p.setPen(QPen(ring, 1));
        p.setBrush(fill);
        p.drawEllipse(QRectF(0.5, 0.5, w - 1, h - 1));
        iconColour = hover ? QColor(254, 254, 254) : QColor(236, 246, 238);
        iconBack = titleTop;
        break;
    }
    case Kind::Round: {
        iconSize = 16;
        const QRectF r(0.5, 0.5, w - 1, h - 1);
        if (look == Look::Disabled) {
            p.setPen(QPen(disabledBorder, 1));
            p.setBrush(disabledFace);
            p.drawEllipse(r);
            iconColour = disabledInk;
        } else {
            p.setPen(QPen(deepDark, 1));
            p.setBrush(vertical(0, h, deep.lighter(118), deepDark));
            p.drawEllipse(r);
            p.setPen(QPen(QColor(255, 255, 255, 70), 1));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // This one starts at 40 degrees and spans 100, a highlight across the top of the disc.
            p.drawArc(r.adjusted(1, 1, -1, -1), 40 * 16, 100 * 16);
            iconColour = QColor(254, 254, 254);
        }
        iconBack = deep;
        break;
    }
    }

    // Content: the icon alone, centred; or, on a captioned face, the icon at the left where
    // the window paints the caption beside it.
    const qreal lift =
        (look == Look::Disabled || face.kind == Kind::Title || face.kind == Kind::Round)
            ? 0
            : (look == Look::Hover ? 2 : 1);
    // Centred on the raised body rather than the whole picture, and rounded to whole pixels to
    // keep the lines crisp. With a height of 30 and an icon of 18, normal gives 5.5, rounded to 6,
    // and hover gives 5, so the icon rises with the face.
    QRectF icon(std::round((w - iconSize) / 2), std::round((h - lift - iconSize) / 2), iconSize,
                iconSize);
    if (face.captioned) {
        const auto captionLook = look == Look::Disabled ? ButtonCaption::Look::Disabled
                                 : look == Look::Hover  ? ButtonCaption::Look::Hover
                                                        : ButtonCaption::Look::Normal;
        // Replaces the centred rectangle, size included. The place comes from ButtonCaption so
        // that the icon and the caption painted later follow one layout.
        icon = ButtonCaption::iconRect(face.kind == Kind::Accent, s, captionLook);
    }
    LineIcons::draw(p, face.icon, icon, iconColour, iconBack);
    // Painting has to be finished before the picture is converted or cut below.
    p.end();

    if (keepOutside)
        return img.convertToFormat(QImage::Format_RGB32);
    return cutToShape(img, outline(face.kind, s));
}

// Paints from back to front: base gradient, title band, separator, panels, then the list's place
// and the preview screen on top of their panels. Moving a panel after its contents would hide
// them.
QImage SkinArt::mainBackground() const {
    namespace M = MainWindowGeometry;
    QImage img(M::clientSize, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBase(p, M::clientSize);

    // Title band with the product name.
    const QRect band = M::titleBand;
    p.fillRect(band, vertical(band.top(), band.bottom(), titleTop, titleBottom));
    // QRect::bottom() is the last row inside the rectangle, so the dark edge is part of the band
    // and the light line is the first row below it. For a band of 40 rows from 0 these are rows 39
    // and 40.
    p.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), titleEdge);
    p.fillRect(QRect(band.left(), band.bottom() + 1, band.width(), 1), QColor(255, 255, 255, 120));
    // The icon ends at x = 36, which leaves 8 pixels before the name at 44.
    p.drawImage(QPoint(12, 8), programIcon(24));
    QFont nameFont = skinFont(17, QFont::Bold);
    p.setFont(nameFont);
    p.setPen(titleText);
    const QRect nameRect(44, band.top(), 200, band.height());
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvanta"));
    // The subtitle, the empty list's invitation and the captions are the window's own,
    // drawn in the user's language.

    // Tool row separator between the two groups of commands.
    p.setPen(QPen(panelBorder, 1));
    // A dark line in column 402 and a light one in column 403 together look like a groove.
    p.drawLine(QPointF(402.5, 56), QPointF(402.5, 80));
    p.setPen(QPen(panelInnerEdge, 1));
    p.drawLine(QPointF(403.5, 56), QPointF(403.5, 80));

    drawPanel(p, M::listPanel);
    drawPanel(p, M::previewPanel);
    drawPanel(p, M::outputPanel);

    // The list is hidden while it has no rows; its place then invites dropping files.
    const QRect list = M::rectOf(1114);
    p.setPen(QPen(listBorder, 1));
    p.setBrush(listGreen);
    p.drawRect(QRectF(list).adjusted(0.5, 0.5, -0.5, -0.5));
    QPen dash(QColor(176, 202, 168), 1.5, Qt::CustomDashLine, Qt::RoundCap);
    // Dash lengths are multiples of the pen width: at 1.5 the dash is 6 pixels and the gap 4.5.
    // The round caps add 0.75 at each end, so what shows is about 7.5 on and 3 off.
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(list).adjusted(18.5, 16.5, -18.5, -16.5), 10, 10);
    // As in drawScreen, the + 1 makes up for QRect::center() rounding down. The drop icon is 40
    // wide and so starts 20 to the left.
    const int cx = list.center().x() + 1;
    LineIcons::draw(p, LineIcons::Drop, QRectF(cx - 20, list.top() + 52, 40, 40),
                    QColor(132, 172, 124), listGreen, 3.2);

    drawScreen(p, M::rectOf(1139), 30);
    return img;
}

// The clip dialog's counterpart to mainBackground, built from the same base, panel and screen
// helpers so that both windows match. The large panel has to come before the screen that lies on
// it.
QImage SkinArt::clipBackground() const {
    namespace C = ClipDialogGeometry;
    QImage img(C::clientSize, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBase(p, C::clientSize);

    drawPanel(p, QRect(8, 8, 435, 312));
    drawScreen(p, C::rectOf(1144), 56);

    // The boxes' titles are the dialog's own, drawn in the user's language.
    const struct {
        // Pairs each panel with the control that shows its time, so the field is drawn around the
        // control's real rectangle and moves with it.
        QRect box;
        int text;
    } boxes[] = {
        {C::startTimeBox, 1023},
        {C::endTimeBox, 1024},
        {C::cutTimeBox, 1025},
    };
    for (const auto& b : boxes) {
        drawPanel(p, b.box);
        // Wider than the text control by 4.5 and higher by 2.5 on each side. The border then lies
        // outside the control, with 4 columns and 2 rows of list green between them, and the
        // control does not paint over it.
        const QRectF field = QRectF(C::rectOf(b.text)).adjusted(-4.5, -2.5, 4.5, 2.5);
        p.setPen(QPen(listBorder, 1));
        p.setBrush(listGreen);
        p.drawRoundedRect(field, 3, 3);
    }
    return img;
}

QImage SkinArt::sliderChannel(QSize size, bool marked) const {
    QImage img(size, QImage::Format_RGB32);
    // The picture has no transparency; its corners match because it is filled with the colour of
    // the panel it lies on.
    img.fill(panelFill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The thumb sits at rows 3 to 13; the track is centred on it.
    const QRectF track(1.5, 5.5, size.width() - 3, 6);
    p.setPen(QPen(trackLight, 1));
    p.setBrush(Qt::NoBrush);
    // A light copy one pixel lower, drawn first. The track then covers all but its lower rim.
    p.drawRoundedRect(track.translated(0, 1), 3, 3);
    if (marked) {
        p.setPen(QPen(accentBorder, 1));
        p.setBrush(vertical(track.top(), track.bottom(), accentHoverTop, accentBottom));
    } else {
        p.setPen(QPen(trackShade, 1));
        p.setBrush(vertical(track.top(), track.bottom(), trackShade, trackFill));
    }
    p.drawRoundedRect(track, 3, 3);
    return img;
}

QImage SkinArt::thumb(bool dragging) const {
    const QSize s(23, 11);
    QImage img(s, QImage::Format_ARGB32_Premultiplied);
    // Panel fill under the capsule gives its smoothed edge pixels a blend that suits the panel the
    // thumb moves over.
    img.fill(panelFill);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(0.5, 0.5, 22, 10), 5, 5);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor border = dragging ? accentBorder : QColor(86, 112, 92);
        p.setPen(QPen(border, 1));
        p.setBrush(dragging ? vertical(0, 11, QColor(255, 240, 222), QColor(248, 204, 158))
                            : vertical(0, 11, QColor(254, 254, 252), QColor(214, 224, 212)));
        p.drawPath(capsule);
        p.setPen(QPen(dragging ? accentBorder : QColor(128, 150, 132), 1));
        // Three grip lines at 9.5, 11.5 and 13.5, centred on the 23 pixel width.
        for (int x : {9, 11, 13})
            p.drawLine(QPointF(x + 0.5, 3), QPointF(x + 0.5, 8));
    }
    QImage coverage(s, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(capsule, Qt::black);
    }
    // Transparency is one colour, so edge pixels are either thumb or key. The dragged
    // thumb is drawn through the resting thumb's mask; black outside keeps it clean
    // however the mask is applied.
    const QRgb key = dragging ? qRgb(0, 0, 0) : transparentKey.rgb();
    QImage out = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y) {
        const uchar* cov = coverage.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // There is no partial transparency, so coverage is split at 100 of 255, about 39 percent:
        // an edge pixel half covered (about 127) stays part of the thumb, and one a quarter
        // covered (about 64) takes the key colour.
        for (int x = 0; x < s.width(); ++x)
            if (cov[x] < 100)
                row[x] = key;
    }
    return out;
}

// Draws three boxes in cells of 16 x 16 side by side: an empty one with the disabled border, an
// empty one with a darker border, and a filled one with a tick. What lies outside the boxes
// becomes the transparent key.
QImage SkinArt::headerBoxes() const {
    const QColor headerBack(236, 240, 233);
    QImage img(48, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(headerBack);
    QPainterPath boxes;
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 3; ++i) {
            // Box i stays inside its own cell: for i = 1 it spans 17.5 to 30.5 in a cell from 16
            // to 32, and with its border it fills 17 to 31, one column clear on either side.
            const QRectF box(i * 16 + 1.5, 1.5, 13, 13);
            QPainterPath one;
            // Grown by half a pixel to take in the outer half of the border. With the bare box as
            // a mask, border pixels would be only partly covered and the corners could lose
            // theirs.
            one.addRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), 3, 3);
            boxes.addPath(one);
            if (i == 2) {
                p.setPen(QPen(deepDark, 1));
                p.setBrush(vertical(1, 15, deep.lighter(115), deep));
            } else {
                p.setPen(QPen(i == 0 ? disabledBorder : QColor(104, 132, 110), 1));
                p.setBrush(vertical(1, 15, QColor(254, 254, 254), QColor(232, 240, 228)));
            }
            p.drawRoundedRect(box, 2.5, 2.5);
            if (i == 2) {
                QPainterPath tick;
                tick.moveTo(i * 16 + 4.2, 8.2);
                tick.lineTo(i * 16 + 6.8, 10.8);
                tick.lineTo(i * 16 + 11.8, 5.2);
                p.setPen(
                    QPen(QColor(254, 254, 254), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(tick);
            }
        }
    }
    QImage coverage(img.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(boxes, Qt::black);
    }
    // The same hard split as in thumb: coverage below 100 becomes the key, and the rest keeps its
    // colour, blended with the header colour at the edges.
    QImage out = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const uchar* cov = coverage.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (cov[x] < 100)
                row[x] = transparentKey.rgb();
    }
    return out;
}

QImage SkinArt::volumeIcon() const {
    const QSize s = MainWindowGeometry::rectOf(1137).size();
    QImage img = flat(s, panelFill).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&img);
        LineIcons::draw(p, LineIcons::Volume, QRectF(3, 3, 18, 18), ink, panelFill, 1.7);
    }
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 6, 6);
    // Cuts with white corners like the button faces, not with the key colour used for the thumb
    // and the header boxes.
    return cutToShape(img, tile);
}

QImage SkinArt::handCursor() const {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Hot spot: the tip of the index finger at (10, 1).
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7.5, 1, 5, 18), 2.5, 2.5);      // index finger
    hand.addRoundedRect(QRectF(12.3, 9, 4.4, 10), 2.2, 2.2);   // middle
    hand.addRoundedRect(QRectF(16.5, 10, 4.4, 10), 2.2, 2.2);  // ring
    hand.addRoundedRect(QRectF(20.7, 11.5, 4.0, 9), 2.0, 2.0); // little
    QPainterPath palm;
    palm.moveTo(7.5, 16);
    palm.lineTo(24.7, 16);
    palm.lineTo(24.7, 22);
    palm.cubicTo(24.7, 27, 21.7, 30, 17.2, 30);
    palm.lineTo(13.5, 30);
    palm.cubicTo(10.5, 30, 9, 28.5, 7.5, 26.5);
    palm.lineTo(2.6, 19.2);
    palm.cubicTo(1.6, 17.6, 3.6, 15.6, 5.4, 17.0);
    palm.lineTo(7.5, 19);
    palm.closeSubpath();
    // Joining the overlapping fingers and palm into one outline makes the pen follow the hand's
    // outer edge. Stroked one by one, the parts would show lines across the palm; the short lines
    // that part the fingers are added separately below.
    hand = hand.united(palm).simplified();
    const QColor line(16, 24, 20);
    p.setPen(QPen(line, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(hand);
    p.setPen(QPen(line, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.4, 11.5), QPointF(12.4, 17));
    p.drawLine(QPointF(16.6, 11.5), QPointF(16.6, 17.5));
    p.drawLine(QPointF(20.8, 13), QPointF(20.8, 18));
    return img;
}

QImage SkinArt::programIcon(int size) const {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything after this is in units of a 64 x 64 grid, pen widths included. At size 256 it is
    // drawn four times as large; at 24 the factor is 0.375 and the 4.2 wide bars come out about
    // 1.6 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    // A rounded tile in the title green, a sound wave and the accent arrow of conversion.
    const QRectF tile(2, 2, 60, 60);
    p.setPen(QPen(QColor(14, 50, 33), 1.0));
    p.setBrush(vertical(2, 62, QColor(66, 152, 102), QColor(22, 74, 49)));
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(tile.adjusted(1.5, 1.5, -1.5, -1.5), 13, 13);
    const qreal heights[7] = {10, 20, 32, 24, 16, 26, 12};
    p.setPen(QPen(QColor(241, 250, 233), 4.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        // Seven bars from x = 12 to 45.6, each centred on y = 30: the third, 32 high, runs from 14
        // to 46 before its round caps.
        const qreal x = 12 + i * 5.6;
        p.drawLine(QPointF(x, 30 - heights[i] / 2), QPointF(x, 30 + heights[i] / 2));
    }
    // The disc is ringed in the tile's colour so it stands clear of the wave.
    p.setPen(QPen(QColor(26, 82, 55), 2.5));
    p.setBrush(vertical(38, 58, accentHoverTop, accentBottom));
    p.drawEllipse(QPointF(47, 46), 11.5, 11.5);
    QPainterPath arrow;
    // Two strokes in one path: the shaft, then the head as a single bent line, so the pen's round
    // join shapes the tip.
    arrow.moveTo(41, 46);
    arrow.lineTo(52, 46);
    arrow.moveTo(48, 41.5);
    arrow.lineTo(52.5, 46);
    arrow.lineTo(48, 50.5);
    p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    return img;
}

QImage SkinArt::aboutBanner() const {
    const QSize s(360, 112);
    QImage img(s, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(img.rect(), vertical(0, s.height(), titleTop, titleBottom));
    // Faint sound waves across the band.
    p.setBrush(Qt::NoBrush);
    // Each wave lies 9 pixels lower than the one before, is shifted in phase by 0.9, swings wider
    // (from 5 up to 11 pixels) and is a little less faint (alpha 16 up to 32). One full swing
    // takes about 239 pixels of width.
    for (int i = 0; i < 5; ++i) {
        QPainterPath wave;
        const qreal base = 70 + i * 9;
        wave.moveTo(0, base);
        // The end point is included: x = 360 lies just past the last column, so the line reaches
        // the right edge.
        for (int x = 0; x <= s.width(); x += 4)
            wave.lineTo(x, base + std::sin(x / 38.0 + i * 0.9) * (5 + i * 1.5));
        p.setPen(QPen(QColor(255, 255, 255, 16 + i * 4), 1.2));
        p.drawPath(wave);
    }
    p.drawImage(QPoint(20, 20), programIcon(64));
    p.setPen(titleText);
    p.setFont(skinFont(30, QFont::Bold));
    p.drawText(QRect(100, 18, 250, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Sorvanta"));
    p.setPen(titleSubText);
    p.setFont(skinFont(13));
    p.drawText(QRect(102, 58, 250, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Audio converter"));
    // An accent stripe over the last three rows, 109 to 111. The gradient gets the same range
    // because it works in picture coordinates.
    p.fillRect(QRect(0, s.height() - 3, s.width(), 3),
               vertical(s.height() - 3, s.height(), accentTop, accentBottom));
    return img;
}
