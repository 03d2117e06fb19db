// SPDX-License-Identifier: GPL-3.0-or-later
#include "CCheckHeadCtrl.h"
#include "CCheckListCtrl.h"
#include "SkinFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a list with check boxes through its calls and through simulated mouse and keyboard input,
// and checks that the box in its header and the boxes in its rows agree. Changes travel both ways:
// a click on the first column's header sets the rows, and a change to the rows updates the header
// box. That link exists only after InitCheckHeader. The skin with the box pictures is shared by
// the suite, while each test starts with its own empty list of six columns. The drawing tests
// count pixels of exact colours taken from that skin.
const QColor kMagenta(255, 0, 255);
const QColor kEmptyBox(0, 0, 255);
const QColor kCheckedBox(255, 0, 0);

// 48 x 16: three 16 x 16 boxes on magenta; image 1 blue (empty), image 2 red (checked).
QImage headerStrip() {
    QImage image = solidImage(48, 16, kMagenta);
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 13; ++x) {
            // Each box is 10 x 10 pixels inside a magenta border, which is where the count of 100
            // in the drawing tests comes from. The first box is green, so it would show up as
            // missing blue and red if it were drawn by mistake.
            image.setPixelColor(x, y, Qt::green);
            image.setPixelColor(16 + x, y, kEmptyBox);
            image.setPixelColor(32 + x, y, kCheckedBox);
        }
    return image;
}

// The list is an ordinary member, so GoogleTest builds a new one for each test and destroys it
// before the shared skin is deleted at the end of the suite.
class CheckListCtrlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        skin = new SkinFixture;
        skin->add(9292, headerStrip());
        installError = skin->install();
    }
    static void TearDownTestSuite() { delete skin; }

    void SetUp() override {
        ASSERT_EQ(installError, QString());
        list.resize(600, 200);
        const char* titles[] = {"Source file",   "Start time", "End time",
                                "Output format", "Status",     "Duration"};
        // The last column has width 0: it exists and counts as a column but takes no room.
        const int widths[] = {200, 75, 75, 100, 150, 0};
        for (int column = 0; column < 6; ++column)
            list.InsertColumn(column, QString::fromLatin1(titles[column]), widths[column]);
    }

    // Appends rows behind the existing ones. A row is inserted unchecked and set afterwards, so
    // with a prepared header the box may change in between; only its state after the last row is
    // of interest.
    void addRows(std::initializer_list<bool> checks) {
        for (bool checked : checks) {
            const int row = list.InsertItem(list.GetItemCount(), QStringLiteral("row"));
            list.SetCheck(row, checked);
        }
    }

    std::vector<bool> checks() const {
        std::vector<bool> result;
        for (int row = 0; row < list.GetItemCount(); ++row)
            result.push_back(list.GetCheck(row));
        return result;
    }

    void clickHeader(int column) {
        CCheckHeadCtrl* header = list.GetHeaderCtrl();
        // 30 pixels into a section is inside each of the first five columns. Column 5 has width 0,
        // so this helper cannot click it. Mouse events go to the viewport, which is the part of a
        // header view that receives them.
        const QPoint point(header->sectionViewportPosition(column) + 30, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    }

    static SkinFixture* skin;
    static QString installError;
    CCheckListCtrl list{1114};
};

SkinFixture* CheckListCtrlTest::skin = nullptr;
QString CheckListCtrlTest::installError;

} // namespace

TEST_F(CheckListCtrlTest, HeaderClickChecksAndUnchecksEveryRow) {
    ASSERT_TRUE(list.InitCheckHeader(9292));
    list.show();
    // One unchecked row among three is enough for an unchecked header. The first click therefore
    // checks all rows rather than inverting each of them.
    addRows({true, false, true});
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);
    clickHeader(0);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
    clickHeader(0);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);

    // Another column's header changes neither the rows, the box nor the selection.
    list.SetItemSelected(1, true);
    clickHeader(2);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);
    EXPECT_EQ(list.GetSelectedItems(), QList<int>{1});
}

TEST_F(CheckListCtrlTest, RowChangesKeepTheHeaderInStep) {
    ASSERT_TRUE(list.InitCheckHeader(9292));
    // The box starts unchecked and follows the rows from the first change on.
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);
    addRows({true, true, true});
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
    list.SetCheck(1, false);
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);
    list.SetCheck(1, true);
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);

    // A new row comes in unchecked; removing the only unchecked row leaves all checked.
    const int added = list.InsertItem(0, QStringLiteral("dropped"));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
    // Unchecking a row first makes the header unchecked, so the checked state expected next can
    // only come from emptying the list. A list with no rows has no unchecked one and counts as
    // checked.
    list.SetCheck(2, false);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);

    // Checking with the keyboard goes through the same rule.
    addRows({true, false});
    list.show();
    // The space key acts on the current row, so row 1, the unchecked one, has to be made current
    // first.
    list.setCurrentIndex(list.model()->index(1, 0));
    QTest::keyClick(list.viewport(), Qt::Key_Space);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true}));
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
}

TEST_F(CheckListCtrlTest, BeforeSetUpNothingIsWatchedAndSetUpRunsOnce) {
    addRows({true, true});
    EXPECT_EQ(list.GetHeaderImage(), 0);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemImage(0), -1);
    clickHeader(0);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true}));

    ASSERT_TRUE(list.InitCheckHeader(9292));
    // Preparation does not look at existing rows: both are checked here, yet the box starts
    // unchecked. Setting row 0 to the state it already has is then enough to bring the header in
    // line.
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderUnchecked);
    list.SetCheck(0, true);
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
    // A repeated call reports success but must not put the box back to its unchecked start.
    EXPECT_TRUE(list.InitCheckHeader(9292));
    EXPECT_EQ(list.GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
}

TEST_F(CheckListCtrlTest, HeaderBoxIsDrawnFromTheStripWithMagentaTransparent) {
    ASSERT_TRUE(list.InitCheckHeader(9292));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    CCheckHeadCtrl* header = list.GetHeaderCtrl();
    // Counts exact matches in the first 40 columns of the header, where the box is drawn. A full
    // 100 means the box is neither scaled nor blended, and no magenta means its border was left
    // out.
    const auto countColours = [&](QColor wanted) {
        const QImage image = header->grab(QRect(0, 0, 40, header->height())).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == wanted;
        return count;
    };
    EXPECT_EQ(countColours(kEmptyBox), 100);
    EXPECT_EQ(countColours(kCheckedBox), 0);
    EXPECT_EQ(countColours(kMagenta), 0);
    clickHeader(0);
    EXPECT_EQ(countColours(kCheckedBox), 100);
    EXPECT_EQ(countColours(kEmptyBox), 0);
    EXPECT_EQ(countColours(kMagenta), 0);
}

TEST_F(CheckListCtrlTest, RowsTextsAndSelectionForTheOwners) {
    EXPECT_EQ(list.GetColumnCount(), 6);
    EXPECT_EQ(list.GetColumnWidth(0), 200);
    EXPECT_EQ(list.GetColumnWidth(5), 0);
    EXPECT_EQ(list.GetBkColor(), QColor(241, 250, 233));
    EXPECT_EQ(list.model()->headerData(3, Qt::Horizontal).toString(), "Output format");

    // The order of insertion is b, c, a, but row 0 is used twice, so the rows end up as a, b, c.
    // Index 5 in a list of one row is not an error and returns the row really used, 1.
    EXPECT_EQ(list.InsertItem(0, "b.wav"), 0);
    EXPECT_EQ(list.InsertItem(5, "c.wav"), 1); // past the end: appended
    EXPECT_EQ(list.InsertItem(0, "a.wav"), 0);
    EXPECT_TRUE(list.SetItemText(1, 4, " Ready"));
    // Columns run from 0 to 5 and rows from 0 to 2, so 6 and 3 are the first invalid ones. Unlike
    // an insertion, setting a text out of range is refused.
    EXPECT_FALSE(list.SetItemText(1, 6, "no such column"));
    EXPECT_FALSE(list.SetItemText(3, 1, "no such row"));
    EXPECT_EQ(list.GetItemText(0, 0), "a.wav");
    EXPECT_EQ(list.GetItemText(1, 0), "b.wav");
    EXPECT_EQ(list.GetItemText(1, 4), " Ready");
    EXPECT_EQ(list.GetItemText(1, 2), QString());
    EXPECT_EQ(list.GetItemText(2, 0), "c.wav");
    EXPECT_FALSE(list.GetCheck(2));

    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    // Row 2 is selected before row 0, yet the walk returns 0 and then 2: it follows row order, not
    // the order of selection, and ends with -1.
    list.SetItemSelected(2, true);
    list.SetItemSelected(0, true);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);
    EXPECT_EQ(list.GetNextSelectedItem(0), 2);
    EXPECT_EQ(list.GetNextSelectedItem(2), -1);
    EXPECT_EQ(list.GetSelectedCount(), 2);
    list.SetItemSelected(0, false);
    EXPECT_EQ(list.GetSelectedItems(), QList<int>{2});
    list.SetFocusedItem(1);
    EXPECT_EQ(list.GetFocusedItem(), 1);
    EXPECT_EQ(list.GetSelectedItems(), QList<int>{2});

    // Rows below a deleted one move up with their texts and selection, so the selected row 2
    // becomes row 1. Row numbers kept by a caller are out of date after a deletion.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(7));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 4), " Ready");
    EXPECT_EQ(list.GetSelectedItems(), QList<int>{1});
}

TEST_F(CheckListCtrlTest, ClicksAnywhereAndRightClicksAreReported) {
    addRows({true});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &CCheckListCtrl::listClicked);
    QSignalSpy rightClicks(&list, &CCheckListCtrl::listRightClicked);
    // Column 1 is used so that the click misses the check box column; a click in any cell is
    // expected to select the whole row.
    const QRect firstRow = list.visualRect(list.model()->index(0, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, firstRow.center());
    EXPECT_EQ(list.GetSelectedItems(), QList<int>{0});
    // This point lies below the only row. It is still reported as a click, and it clears the
    // selection.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    // The list is given a context menu event directly, because whether a simulated right press
    // also produces one depends on the platform.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10),
                           list.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list.viewport(), &menu);
    EXPECT_EQ(rightClicks.count(), 1);
}

TEST_F(CheckListCtrlTest, RowBoxesAreDrawnFromTheHeaderPicturesAndStillToggleOnAClick) {
    ASSERT_TRUE(list.InitCheckHeader(9292));
    addRows({true, false});
    list.show();
    QApplication::processEvents();
    // Returns the red and blue pixel counts in a row's first cell, so (100, 0) is one complete
    // checked box and (0, 100) one complete empty box.
    const auto boxColours = [this](int row) {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        const QImage shot = list.viewport()->grab(cell).toImage();
        int red = 0, blue = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c == kCheckedBox;
                blue += c == kEmptyBox;
            }
        return std::pair(red, blue);
    };
    EXPECT_EQ(boxColours(0), std::pair(100, 0));
    EXPECT_EQ(boxColours(1), std::pair(0, 100));

    // A click on the drawn box toggles the row.
    const QRect cell = list.visualRect(list.model()->index(1, 0));
    const QImage shot = list.viewport()->grab(cell).toImage();
    // A null point means not found yet and stops both loops once it is set. The first blue pixel
    // found is the box's top left corner, and 4 pixels further right and down is well inside the
    // 10 x 10 box.
    QPoint box;
    for (int y = 0; y < shot.height() && box.isNull(); ++y)
        for (int x = 0; x < shot.width() && box.isNull(); ++x)
            if (shot.pixelColor(x, y) == kEmptyBox)
                box = cell.topLeft() + QPoint(x + 4, y + 4);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true}));
    // The row's text is its tooltip, for a text cut to the column.
    EXPECT_EQ(list.model()->index(1, 0).data(Qt::ToolTipRole).toString(), "row");
}
