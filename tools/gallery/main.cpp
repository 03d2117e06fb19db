// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the skin through the real controls into PNG sheets, so the look can be judged
// without starting the program: every button in its faces, the sliders in every mark
// mode, the check list with its header box, and both windows with their controls placed
// from the geometry tables.

#include "ButtonFaces.h"
#include "CBitmapSlider.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "ClipDialogGeometry.h"
#include "ClipSheets.h"
#include "DialogSheets.h"
#include "MainWindowGeometry.h"
#include "SkinImage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

namespace M = MainWindowGeometry;
namespace C = ClipDialogGeometry;

// A widget that shows one picture as its background, the way the skinned windows do.
class Backdrop : public QWidget {
  public:
    Backdrop(const QPixmap& picture, QSize size, QWidget* parent = nullptr)
        : QWidget(parent), picture(picture) {
        resize(size);
    }
    // Asks for no repaint, so it is to be called before the widget is shown.
    void setFill(const QColor& colour) { fill = colour; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A colour never set is invalid and leaves the ground as it is.
        if (fill.isValid())
            p.fillRect(rect(), fill);
        // Drawn over the fill and stretched to the whole widget. The sheets pass an empty pixmap
        // and show their fill alone.
        if (!picture.isNull())
            p.drawPixmap(rect(), picture);
    }

  private:
    QPixmap picture;
    QColor fill;
};

// Shape and faces of one bitmap button; 0 where the button has no such face.
struct ButtonFaces {
    // Also the key to the button's place and size, through M::rectOf.
    int id;
    const char* name;
    // With 0 the button gets no SetShape call and keeps its plain outline.
    int shape;
    int hover;
    int normal;
    // 0 leaves the disabled column of the sheet empty and keeps the button enabled in the picture
    // of the main window.
    int disabled;
};

// The window's own table, then the preview panel's buttons, which the panel skins itself.
std::vector<ButtonFaces> galleryButtons() {
    std::vector<ButtonFaces> rows;
    for (const ButtonSkin& s : kMainButtonSkins) {
        // The table has a disabled pair for each button, so a button without such a face is known
        // by its pair being the enabled one. Enabled 10/11 with disabled 10/11 gives 0; with
        // disabled 12/12 it gives 12.
        const bool hasDisabledFace =
            s.disabled.hover != s.enabled.hover || s.disabled.normal != s.enabled.normal;
        rows.push_back({s.id, s.name, s.shape, s.enabled.hover, s.enabled.normal,
                        hasDisabledFace ? s.disabled.normal : 0});
    }
    // These three have to stay last and in this order: buttonSheet() counts back from the end to
    // place a row among them.
    rows.push_back({1003, "Play / Pause", 301, 302, 302, 301});
    rows.push_back({1135, "Stop", 303, 304, 304, 303});
    rows.push_back({1137, "Volume icon", 293, 293, 293, 0});
    return rows;
}

// Filled before main() runs, when there is no QApplication yet. That works because the rows hold
// only numbers and names; a QPixmap could not be made this early.
const std::vector<ButtonFaces> mainButtons = galleryButtons();

// The parent owns the button. The images are whatever numbers the caller passes, which is how the
// hover and disabled faces get shown without a pointer.
CControlButton* makeButton(QWidget* parent, int controlId, const QRect& where, int shape, int hover,
                           int normal) {
    auto* b = new CControlButton(controlId, parent);
    b->setGeometry(where);
    if (shape)
        b->SetShape(shape);
    b->SetImages(hover, normal, normal);
    return b;
}

// Showing the widget and running its events first lets the children get their final state before
// the picture is taken.
QImage grabbed(QWidget& w) {
    w.show();
    QApplication::processEvents();
    return w.grab().toImage();
}

// The label belongs to its parent and is placed by hand, as the sheets use no layouts.
void label(QWidget* parent, const QString& text, const QRect& where, bool bold = false) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    l->setGeometry(where);
}

// Goes over the rows twice, first to find the height of the sheet and then to place the buttons.
// Both passes must use the same height for a row, or the last rows fall outside the picture.
QImage buttonSheet() {
    const int margin = 8, colW = 200, nameW = 150;
    std::vector<ButtonFaces> rows = mainButtons;
    // The Play / Pause button has a second face while playing. Two places before the end is just
    // ahead of Stop, so this row follows the other one of the same id.
    rows.insert(rows.end() - 2, {1003, "Pause", 301, 310, 310, 0});
    int height = 40;
    // A button 24 pixels high takes 24 + 16 for the margins + 6 between rows, 46 in all.
    for (const ButtonFaces& f : rows)
        height += M::rectOf(f.id).height() + 2 * margin + 6;
    Backdrop sheet(QPixmap(), QSize(nameW + 4 * colW + 20, height));
    sheet.setFill(QColor(250, 250, 250));
    const QPixmap main = skinPixmap(290);
    const char* columns[] = {"normal", "hover", "pressed", "disabled"};
    for (int c = 0; c < 4; ++c)
        label(&sheet, QString::fromLatin1(columns[c]),
              QRect(nameW + c * colW + margin, 8, colW, 24), true);
    int y = 40;
    for (const ButtonFaces& f : rows) {
        const QRect r = M::rectOf(f.id);
        const int rowH = r.height() + 2 * margin + 6;
        label(&sheet, QStringLiteral("%1 %2").arg(f.id).arg(QString::fromLatin1(f.name)),
              QRect(8, y, nameW, rowH - 6));
        // In the window's coordinates, so the piece cut from the background is the one around this
        // button, with the margin on each side.
        const QRect around = r.adjusted(-margin, -margin, margin, margin);
        for (int c = 0; c < 4; ++c) {
            if (c == 3 && !f.disabled)
                continue;
            // The button over the piece of background it sits on in the window.
            auto* tile = new Backdrop(main.copy(around), around.size(), &sheet);
            tile->move(nameW + c * colW, y);
            // One pointer can rest on one button only, so the hover column shows the
            // hover image as the button's normal one; pressed is the button held down.
            const int shown = c == 1 ? f.hover : c == 3 ? f.disabled : f.normal;
            auto* b = makeButton(tile, f.id, QRect(QPoint(margin, margin), r.size()), f.shape,
                                 c == 3 ? f.disabled : f.hover, shown);
            if (c == 3)
                b->setEnabled(false);
            // Set directly, without a mouse event, so the pressed face can show in all rows at
            // once.
            if (c == 2)
                b->setDown(true);
        }
        y += rowH;
    }
    return grabbed(sheet);
}

struct SliderSetup {
    int id;
    const char* name;
    // The numbers of the two channel images, plain and marked, handed on together to
    // SetChannelImages.
    int channel;
    int marked;
    int maximum;
};

// The range is set before the position, which is a value within it.
void setUpSlider(CBitmapSlider* s, const SliderSetup& k, int position) {
    s->SetChannelImages(k.channel, k.marked);
    s->SetThumbImages();
    s->SetFocusFrame(false);
    s->SetRange(0, k.maximum);
    s->SetPos(position);
    s->SetMargins(2, 2, 3, 0);
}

// One column for each slider and one row for each case, so a row shows the same state in three
// skins.
QImage sliderSheet() {
    const SliderSetup sliders[] = {
        {1140, "1140 position", 306, 307, 1000},
        {1141, "1141 volume", 300, 299, 100000},
        {1142, "1142 clip position", 314, 319, 1000},
    };
    const int rowH = 30, nameW = 230;
    const struct {
        const char* what;
        int mode;
        // Shares of the slider's maximum, so one table serves all three: 0.25 becomes 250 on the
        // sliders that go to 1000 and 25000 on the volume.
        double begin, end, pos;
        bool drag;
    } cases[] = {
        {"mode 0, minimum", 0, 0, 0, 0.0, false},
        {"mode 0, middle", 0, 0, 0, 0.5, false},
        {"mode 0, maximum", 0, 0, 0, 1.0, false},
        {"mode 1 from 30%, minimum", 1, 0.3, 0, 0.0, false},
        {"mode 1 from 30%, middle", 1, 0.3, 0, 0.5, false},
        {"mode 1 from 30%, maximum", 1, 0.3, 0, 1.0, false},
        {"mode 2 25%..70%, minimum", 2, 0.25, 0.7, 0.0, false},
        {"mode 2 25%..70%, middle", 2, 0.25, 0.7, 0.5, false},
        {"mode 2 25%..70%, maximum", 2, 0.25, 0.7, 1.0, false},
        {"mode 2 0..maximum", 2, 0, 1.0, 0.4, false},
        {"dragged, middle", 0, 0, 0, 0.5, true},
        {"dragged, mode 2", 2, 0.25, 0.7, 0.6, true},
    };
    const int n = int(std::size(cases));
    Backdrop sheet(QPixmap(), QSize(nameW + 3 * 440, 40 + rowH * n));
    sheet.setFill(QColor(205, 214, 202));
    std::vector<CBitmapSlider*> dragged;
    for (int k = 0; k < 3; ++k) {
        const int x = nameW + k * 440;
        label(&sheet, QString::fromLatin1(sliders[k].name), QRect(x, 8, 400, 24), true);
        for (int i = 0; i < n; ++i) {
            // The cases are the same in each column, so their names are written once, at the left.
            if (k == 0)
                label(&sheet, QString::fromLatin1(cases[i].what),
                      QRect(8, 40 + i * rowH, nameW, 20));
            auto* s = new CBitmapSlider(sliders[k].id, &sheet);
            s->move(x, 40 + i * rowH);
            const int max = sliders[k].maximum;
            setUpSlider(s, sliders[k], int(cases[i].pos * max));
            s->SetMarkBegin(int(cases[i].begin * max));
            s->SetMarkEnd(int(cases[i].end * max));
            s->SetMarkMode(cases[i].mode);
            // The press has to wait until the sheet is shown; until then these sliders are only
            // collected.
            if (cases[i].drag)
                dragged.push_back(s);
        }
    }
    sheet.show();
    QApplication::processEvents();
    // Pressed where the handle already stands, so it is taken hold of without being sent
    // elsewhere, and not released, so the picture shows it held. This has to happen between
    // showing and grabbing, which is why grabbed() is not used here.
    for (CBitmapSlider* s : dragged)
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(s->pixelOfValue(s->GetPos()), 8));
    QApplication::processEvents();
    return sheet.grab().toImage();
}

// The six columns of the task list, as the main window sets them up.
void addTaskColumns(CCheckListCtrl* l) {
    // The list must have its geometry before this is called: the Status column gets what the four
    // fixed columns leave. They take 200 + 75 + 75 + 100 = 450, so a client width of 580 leaves
    // 130. Duration has width 0 and stays out of sight.
    l->SetBkColor(QColor(241, 250, 233));
    const int client = l->GetClientWidth();
    l->InsertColumn(0, QStringLiteral("Source file"), 200);
    l->InsertColumn(1, QStringLiteral("Start time"), 75);
    l->InsertColumn(2, QStringLiteral("End time"), 75);
    l->InsertColumn(3, QStringLiteral("Output format"), 100);
    l->InsertColumn(4, QStringLiteral("Status"), client - 450);
    l->InsertColumn(5, QStringLiteral("Duration"), 0);
    // Comes after the columns, as the box sits in the header they make up.
    l->InitCheckHeader();
}

// Two lists one above the other: the first with one row unchecked, the second with all rows
// checked and one completed.
QImage checkListSheet() {
    Backdrop sheet(QPixmap(),
                   QSize(M::listPanel.width() + 24, 2 * (M::listPanel.height() + 12) + 12));
    sheet.setFill(QColor(219, 227, 215));
    const QPixmap main = skinPixmap(290);
    const char* paths[] = {"/home/ana/Music/Morning Session.flac",
                           "/home/ana/Videos/Concert 2026.mkv", "/home/ana/Music/interview-raw.wav",
                           "/home/ana/Podcasts/episode 41.ogg"};
    const char* ends[] = {"00:04:12", "01:32:07", "00:17:45", "00:58:30"};
    for (int list = 0; list < 2; ++list) {
        auto* panel = new Backdrop(main.copy(M::listPanel), M::listPanel.size(), &sheet);
        panel->move(12, 12 + list * (M::listPanel.height() + 12));
        auto* l = new CCheckListCtrl(1114, panel);
        // The geometry table counts from the window's corner, the panel from its own: with a panel
        // at 10, 50 a list at 14, 80 goes to 4, 30.
        l->setGeometry(M::rectOf(1114).translated(-M::listPanel.topLeft()));
        addTaskColumns(l);
        for (int r = 0; r < 4; ++r) {
            l->InsertItem(r, QString::fromLatin1(paths[r]));
            l->SetItemText(r, 1, QStringLiteral("00:00:00"));
            l->SetItemText(r, 2, QString::fromLatin1(ends[r]));
            l->SetItemText(r, 3, QStringLiteral("MP3-MPEG Layer-3 Audio(*.mp3)"));
            l->SetItemText(
                r, 4, r == 1 && list == 1 ? QStringLiteral("Completed") : QStringLiteral(" Ready"));
            // In the first list the third row is left unchecked; the second list has no exception.
            l->SetCheck(r, list == 1 || r != 2);
        }
        l->SetItemSelected(1, true);
    }
    return grabbed(sheet);
}

// Puts the window together from single controls at the places in the geometry table, without the
// program's own window class. The controls are children of a local widget and go with it once the
// picture is taken.
QImage mainWindow(bool withTasks) {
    Backdrop w(skinPixmap(290), M::clientSize);
    for (const ButtonFaces& f : mainButtons) {
        // At start every button that has a disabled face shows it; once files are added
        // they are all enabled with their enabled faces.
        const bool enabled = withTasks || f.disabled == 0;
        // A disabled button gets its disabled face in the place of the normal and hover ones, as
        // makeButton() takes no separate number for it.
        const int hover = enabled ? f.hover : f.disabled;
        const int normal = enabled ? f.normal : f.disabled;
        auto* b = makeButton(&w, f.id, M::rectOf(f.id), f.shape, hover, normal);
        b->setEnabled(enabled);
    }
    auto* profile = new QComboBox(&w);
    profile->setEditable(true);
    profile->addItems({QStringLiteral("MP3-MPEG Layer-3 Audio(*.mp3)"),
                       QStringLiteral("WMA-Windows Media Audio(*.wma)")});
    profile->setGeometry(M::rectOf(1105));
    auto* output = new QComboBox(&w);
    output->setEditable(true);
    output->addItem(QStringLiteral("/home/ana/Sorvanta/OutPut"));
    output->setGeometry(M::rectOf(1077));
    auto* picture = new QFrame(&w);
    picture->setFrameShape(QFrame::Box);
    picture->setGeometry(M::rectOf(1139));
    const SliderSetup position{1140, "", 306, 307, 1000}, volume{1141, "", 300, 299, 100000};
    auto* ps = new CBitmapSlider(1140, &w);
    ps->move(M::rectOf(1140).topLeft());
    // 380 of 1000 puts the handle a little before the middle. Without tasks it stands at the start
    // and the slider is disabled, while the volume below stays enabled in both pictures.
    setUpSlider(ps, position, withTasks ? 380 : 0);
    ps->setEnabled(withTasks);
    auto* vs = new CBitmapSlider(1141, &w);
    vs->move(M::rectOf(1141).topLeft());
    setUpSlider(vs, volume, 30000);
    // Without tasks no list is made at all, and its place shows the background.
    if (withTasks) {
        auto* l = new CCheckListCtrl(1114, &w);
        l->setGeometry(M::rectOf(1114));
        addTaskColumns(l);
        const char* paths[] = {"/home/ana/Music/Morning Session.flac",
                               "/home/ana/Videos/Concert 2026.mkv",
                               "/home/ana/Music/interview-raw.wav"};
        for (int r = 0; r < 3; ++r) {
            l->InsertItem(r, QString::fromLatin1(paths[r]));
            l->SetItemText(r, 1, QStringLiteral("00:00:00"));
            l->SetItemText(r, 2, QStringLiteral("00:04:12"));
            l->SetItemText(r, 3, QStringLiteral("MP3-MPEG Layer-3 Audio(*.mp3)"));
            l->SetItemText(r, 4, QStringLiteral(" Ready"));
            l->SetCheck(r, true);
        }
    }
    return grabbed(w);
}

// The pictures outside the two windows: the about banner, the program icon at the sizes a
// desktop shows it, the hand cursor and the header boxes, enlarged where they are small.
QImage otherPictures() {
    QImage sheet(720, 300, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QPoint(16, 16), skinImage(249));
    const QImage icon = skinImage(266);
    int x = 400;
    // Each icon starts 12 pixels after the one before: at 400, 540, 616, 660 and 696. The last
    // ends at 712, just inside the sheet's 720.
    for (int size : {128, 64, 32, 24, 16}) {
        p.drawImage(QRect(x, 16, size, size), icon);
        x += size + 12;
    }
    const QImage back = skinImage(290);
    p.drawImage(QPoint(16, 150), back, QRect(0, 40, 220, 110));
    // The hand is drawn on the piece of background painted just before, so its transparent parts
    // show the skin through them.
    p.drawImage(QPoint(16 + 60, 150 + 22), skinImage(262));
    // Smoothing goes off for the enlarged pictures, so their single pixels stay sharp. The icons
    // above had to be drawn first, as they are scaled with smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(260, 150, 128, 128), skinImage(262));
    p.drawImage(QRect(400, 150, 288, 96), skinImage(292));
    return sheet;
}

} // namespace

// Ends with 0 when all sheets are written, 1 when the folder or a sheet fails, and 2 for wrong
// arguments.
int main(int argc, char* argv[]) {
    // Has to come before any picture is loaded. It also takes Qt's own options, such as -platform,
    // out of argc and argv, so the counts below see only what is left.
    QApplication app(argc, argv);
    QTextStream err(stderr);
    // A dialog on its own, for trying it on a real display.
    if (argc == 3 && QString::fromLatin1(argv[1]) == QStringLiteral("--show"))
        return showDialog(QString::fromLocal8Bit(argv[2]));
    if (argc != 2) {
        err << "usage: sorvanta-gallery OUTPUT_FOLDER\n"
               "       sorvanta-gallery --show settings-mp3|settings-wma|file-information|about\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself with any parents it lacks; a folder that is there already is fine.
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    // Functions rather than finished pictures, so each sheet is made only when its turn comes and
    // the one before is already on disk.
    const std::vector<std::pair<const char*, std::function<QImage()>>> sheets = {
        {"buttons.png", buttonSheet},
        {"sliders.png", sliderSheet},
        {"check-list.png", checkListSheet},
        {"main-window.png", [] { return mainWindow(false); }},
        {"main-window-tasks.png", [] { return mainWindow(true); }},
        {"clip-dialog-video.png", clipDialogVideoSheet},
        {"clip-dialog-audio.png", clipDialogAudioSheet},
        {"clip-dialog-silences.png", clipDialogSilencesSheet},
        {"other-pictures.png", otherPictures},
        {"settings-mp3.png", [] { return settingsDialogSheet(0); }},
        {"settings-wma.png", [] { return settingsDialogSheet(1); }},
        {"file-information.png", fileInformationSheet},
        {"about.png", aboutSheet},
    };
    for (const auto& [name, make] : sheets) {
        const QString path = out.filePath(QString::fromLatin1(name));
        // An empty picture cannot be saved either, so a clip sheet whose media or player was not
        // to be had ends here with the same message. Sheets written before it stay in the folder,
        // and those after it are not made.
        if (!make().save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
