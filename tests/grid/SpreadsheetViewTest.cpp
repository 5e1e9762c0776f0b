// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/owc/CellText.h"
#include "grid/owc/ColumnMetrics.h"
#include "grid/owc/SpreadsheetView.h"
#include "tests/grid/GridFixture.h"

namespace {

// The fixture's grid gets a "Month" header in A1 and a visible range of A1:C1000. Both are set
// inside an EditMode bracket. The view is then looked up by its object name.
class ViewTest : public gridtest::GridTest {
  protected:
    void SetUp() override {
        GridTest::SetUp();
        MakeGrid();
        list->EditMode(true);
        list->SetValue("A1", "Month");
        list->SetVisibleRange("A1:C1000");
        list->EditMode(false);
        // The view is found as a child of the window by name; if it is missing, SetUp stops before
        // any test uses it.
        view = window->findChild<owc::SpreadsheetView*>("objApps");
        ASSERT_NE(view, nullptr);
    }
    // The user double-clicks a cell of a band and types; false when no editor opened.
    bool Type(QTableView* table, int row, int column, const QString& text) {
        QModelIndex index = table->model()->index(row, column);
        table->setCurrentIndex(index);
        table->edit(index);
        // The editor opened by edit() is a QLineEdit child of the viewport. None appears when the
        // model refuses to edit the index, as for a locked cell.
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        if (!editor)
            return false;
        // Clearing first drops the cell's current text, so the typed keys replace it instead of
        // adding to it.
        editor->clear();
        QTest::keyClicks(editor, text);
        // Return commits the text to the sheet and closes the editor.
        QTest::keyClick(editor, Qt::Key_Return);
        // The closed editor goes at once, so the next edit finds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    owc::SpreadsheetView* view = nullptr;
};

// The visible range A1:C1000 splits into two bands: a frozen band with row 1, and a main band with
// rows 2 to 1000, which is 999 rows over three columns. The main band's vertical header labels its
// first row 2, so sheet row numbers show. The header row comes back bold in Tahoma.
TEST_F(ViewTest, ShowsTheHeaderRowFrozenAboveTheViewableRows) {
    EXPECT_EQ(view->FrozenModel()->rowCount(), 1);
    EXPECT_EQ(view->MainModel()->rowCount(), 999);
    EXPECT_EQ(view->MainModel()->columnCount(), 3);
    EXPECT_EQ(view->FrozenModel()->index(0, 0).data().toString(), "Month");
    EXPECT_EQ(view->MainModel()->headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 2);
    QFont font = view->FrozenModel()->index(0, 1).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.family(), "Tahoma");
}

// Band rows count from 0, and band row 0 is sheet row 2, so a case's sheet row is c.row + 2. After
// each commit the selection moves down one row in the same column: typing in A2 leaves A3
// selected.
TEST_F(ViewTest, UserEditLandsAsNumberOrText) {
    struct Case {
        int row;
        const char* typed;
        rt::Variant stored;
        const char* nextSelected;
    };
    const Case cases[] = {
        {0, "12.5", 12.5, "A3"}, {1, "Anna", "Anna", "A4"}, {2, " 7 ", 7.0, "A5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Type(view->MainTable(), c.row, 0, c.typed));
        rt::Variant stored = Sheet().Cells(c.row + 2, 1).Value();
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(stored.Type(), c.stored.Type());
        EXPECT_EQ(Sheet().Selection(), owc::ParseAddress(c.nextSelected));
    }
    // MoveRight(true) makes a commit move right instead of down, so typing in A7 (band row 5)
    // leaves B7 selected.
    list->MoveRight(true);
    ASSERT_TRUE(Type(view->MainTable(), 5, 0, "x"));
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("B7"));
}

// A1 is locked, so neither the double-click path nor a direct setData on the frozen model changes
// it. No editor opens, and setData returns false.
TEST_F(ViewTest, LockedHeaderCellRefusesTheEdit) {
    EXPECT_FALSE(Type(view->FrozenTable(), 0, 0, "Changed"));
    EXPECT_FALSE(
        view->FrozenModel()->setData(view->FrozenModel()->index(0, 0), "Changed", Qt::EditRole));
    EXPECT_EQ(Sheet().Range("A1").Value(), rt::Variant("Month"));
}

// EditMode(true) turns the view's painting off, yet the model already returns B2's new value (band
// row 0, column 1). EditMode(false) turns painting back on.
TEST_F(ViewTest, PaintsOnlyWhileScreenUpdatingIsOn) {
    list->EditMode(true);
    EXPECT_FALSE(view->updatesEnabled());
    list->SetValue("B2", "while off");
    EXPECT_EQ(view->MainModel()->index(0, 1).data().toString(), "while off");
    list->EditMode(false);
    EXPECT_TRUE(view->updatesEnabled());
}

// SortByColumn takes a sheet column counted from 1 and returns true when it sorts. Sorting by B
// ("b", "c") keeps the rows in place. Sorting by A (2, then 1) swaps them, so B2 then holds "c".
TEST_F(ViewTest, UserSortMovesRowsByTheChosenColumn) {
    list->EditMode(true);
    list->SetValue("A2", int16_t(2));
    list->SetValue("B2", "b");
    list->SetValue("A3", int16_t(1));
    list->SetValue("B3", "c");
    list->EditMode(false);
    EXPECT_TRUE(view->SortByColumn(2));  // by B: already in order
    EXPECT_EQ(Sheet().Range("B2").Value(), rt::Variant("b"));
    EXPECT_TRUE(view->SortByColumn(1));  // by A
    EXPECT_EQ(Sheet().Range("B2").Value(), rt::Variant("c"));
}

// The grid as the main window shows it: headings and the vertical scroll bar on, the window
// shown, three rows of data in columns A to C under the headings.
class ShownViewTest : public ViewTest {
  protected:
    // The "before" and "after" line edits sit on either side of the main table in the tab chain,
    // so tests can see focus leave the grid in both directions. SetUp waits until the window is
    // active, so focus and key checks act on it. FillRows runs last, once the grid is shown.
    void SetUp() override {
        ViewTest::SetUp();
        list->SetExcelVisible(true);
        list->DisplayHorizontalScroll(false);
        before = new QLineEdit(window.get());
        before->setObjectName("before");
        after = new QLineEdit(window.get());
        after->setObjectName("after");
        QWidget::setTabOrder(before, view->MainTable());
        QWidget::setTabOrder(view->MainTable(), after);
        window->resize(600, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        FillRows();
    }
    // Column A sorts 1, 2, 3 by rows 3, 4, 2; column B by rows 4, 2, 3; column C by 3, 2, 4.
    void FillRows() {
        // Each inner array is one sheet row, starting at row 2, across columns A to C.
        const rt::Variant rows[3][3] = {{int16_t(3), "b", int16_t(20)},
                                        {int16_t(1), "c", int16_t(10)},
                                        {int16_t(2), "a", int16_t(30)}};
        list->EditMode(true);
        list->SetValue("B1", "Day");
        list->SetValue("C1", "Names");
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                list->SetValue(std::string(1, char('A' + c)) + std::to_string(r + 2), rows[r][c]);
        list->EditMode(false);
    }
    // Joins the shown texts of A2 to A4, so the unsorted fill reads "312".
    std::string ColumnA() {
        std::string keys;
        for (int row = 2; row <= 4; ++row)
            keys += owc::CellText(Sheet().Cells(row, 1).Value());
        return keys;
    }
    // The headings are the horizontal header of the frozen band, the band that holds row 1.
    QHeaderView* Headings() { return view->FrozenTable()->horizontalHeader(); }

    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

// Only a double-click on the heading of a shown column sorts by that column. Heading B sorts "a,
// b, c", from rows 4, 2, 3, so column A reads 2, 3, 1, giving "231". Heading C sorts 10, 20, 30,
// from rows 3, 2, 4, giving "132". Every other spot keeps the fill's "312": past the last section,
// the row numbers, the corner, or empty space right of the cells.
TEST_F(ShownViewTest, ADoubleClickSortsByAShownHeadingAndNothingElseAnywhere) {
    QTableView* frozen = view->FrozenTable();
    QTableView* cells = view->MainTable();
    QHeaderView* headings = Headings();
    // The centre of a section, in the header viewport's coordinates.
    auto headingAt = [&](int section) {
        return QPoint(
            headings->sectionViewportPosition(section) + headings->sectionSize(section) / 2,
            headings->height() / 2);
    };
    // length() is the total width of all sections, so any x past it lies right of column C. The
    // ASSERT makes sure the 600-pixel window leaves such space.
    int end = headings->length();
    ASSERT_LT(end + 20, headings->width()) << "the test needs room right of the shown columns";
    struct Case {
        const char* where;
        QWidget* target;
        QPoint at;
        const char* columnA;  // after the double-click
    };
    const Case cases[] = {
        {"heading A", headings->viewport(), headingAt(0), "123"},
        {"heading B", headings->viewport(), headingAt(1), "231"},
        {"heading C", headings->viewport(), headingAt(2), "132"},
        {"just right of heading C", headings->viewport(), QPoint(end + 3, 5), "312"},
        {"far right of the headings", headings->viewport(), QPoint(headings->width() - 2, 5),
         "312"},
        {"row number of the heading row", frozen->verticalHeader()->viewport(), QPoint(5, 5),
         "312"},
        {"row number of a data row", cells->verticalHeader()->viewport(), QPoint(5, 5), "312"},
        {"the corner", frozen, QPoint(frozen->frameWidth() + 2, frozen->frameWidth() + 2), "312"},
        {"right of the heading cells", frozen->viewport(), QPoint(end + 10, 5), "312"},
        {"right of the data cells", cells->viewport(), QPoint(end + 10, 5), "312"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Refilling before each case undoes the previous case's sort, so each expectation starts
        // from "312".
        FillRows();
        QTest::mouseDClick(c.target, Qt::LeftButton, Qt::NoModifier, c.at);
        // Flushing deferred deletions lets whatever the double-click closed go away before column
        // A is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ColumnA(), c.columnA);
    }
}

// Only sheet columns 1 to 3 are shown. Zero, negatives, 4, 6, kMaxColumns and one past it all
// return false and leave column A unsorted.
TEST_F(ShownViewTest, OnlyAShownColumnSorts) {
    for (int32_t column : {-1, 0, 4, 6, owc::kMaxColumns, owc::kMaxColumns + 1}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(view->SortByColumn(column));
        EXPECT_EQ(ColumnA(), "312");
    }
}

// Resizing a section in either band sets the same pixel width in the other band and in the sheet.
// The sheet's width is converted back with PixelsOfWidth, and section s is sheet column s + 1.
// Each case resizes a different column, so both widths must still hold after the later edit.
TEST_F(ShownViewTest, BothBandsShareTheColumnWidths) {
    QTableView* frozen = view->FrozenTable();
    QTableView* cells = view->MainTable();
    struct Case {
        const char* dragged;
        QTableView* table;
        int section;
        int pixels;
    };
    const Case cases[] = {{"heading row", frozen, 1, 150}, {"data rows", cells, 0, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        // Qt's header reports a drag by the same signal as this.
        c.table->horizontalHeader()->resizeSection(c.section, c.pixels);
        EXPECT_EQ(frozen->columnWidth(c.section), c.pixels);
        EXPECT_EQ(cells->columnWidth(c.section), c.pixels);
        EXPECT_EQ(owc::PixelsOfWidth(Sheet().ColumnWidthAt(c.section + 1)), c.pixels);
    }
    // A later change of the cells keeps what the user dragged.
    ASSERT_TRUE(Type(cells, 5, 2, "Eva"));
    EXPECT_EQ(frozen->columnWidth(1), 150);
    EXPECT_EQ(cells->columnWidth(0), 90);
}

// At width 400 each, columns A to C overflow the grid, so the main band gets a horizontal scroll
// range. The frozen band must share that maximum and follow every scroll from either band,
// including Ctrl+End to the far right and Ctrl+Home back to 0. expectInStep compares both the
// scroll value and each section's position.
TEST_F(ShownViewTest, BothBandsScrollSidewaysTogether) {
    list->EditMode(true);
    list->SetColumnWidth("A:C", 400);  // far wider than the grid together
    list->EditMode(false);
    QTableView* frozen = view->FrozenTable();
    QTableView* cells = view->MainTable();
    // processEvents lets the layout recompute the scroll ranges after the width change, before
    // they are read.
    QCoreApplication::processEvents();
    ASSERT_GT(cells->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(frozen->horizontalScrollBar()->maximum(), cells->horizontalScrollBar()->maximum());
    auto expectInStep = [&] {
        EXPECT_EQ(frozen->horizontalScrollBar()->value(), cells->horizontalScrollBar()->value());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(frozen->horizontalHeader()->sectionViewportPosition(c),
                      cells->horizontalHeader()->sectionViewportPosition(c));
    };
    cells->horizontalScrollBar()->setValue(120);
    expectInStep();
    frozen->horizontalScrollBar()->setValue(40);
    expectInStep();
    cells->setFocus();
    QTest::keyClick(cells, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(cells->horizontalScrollBar()->value(), cells->horizontalScrollBar()->maximum());
    expectInStep();
    QTest::keyClick(cells, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(cells->horizontalScrollBar()->value(), 0);
    expectInStep();
}

// The pixels a cell's text may take before the view cuts it short, as Qt's item views draw.
int TextRoom(QTableView* table, int column) {
    // The margin is the style's focus-frame margin plus one, taken on both sides, and one more
    // pixel is removed. A 100-pixel column with a style margin of 3 leaves 100 − 8 − 1 = 91.
    int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return table->columnWidth(column) - 2 * margin - 1;
}

// After AutoFitCols on A:D, every non-empty cell in rows 1 to 4 must fit within its column's text
// room, measured in the font its style gives. No cell gets a tooltip, because none is cut. Row 1
// is read from the frozen band at band row 0, and other rows from the main band at row − 2.
TEST_F(ShownViewTest, FittedColumnsShowHeadingsAndTextsWhole) {
    list->EditMode(true);
    list->SetValue("A1", "Month");
    list->SetValue("D1", "Birth year");
    list->SetValue("C3", "Jonas Berg, Wilhelmina");
    list->SetValue("D3", int16_t(1987));
    list->SetVisibleRange("A1:D1000");
    list->EditMode(false);
    list->AutoFitCols("A:D");
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            std::string text = owc::CellText(Sheet().Cells(row, column).Value());
            if (text.empty())
                continue;
            SCOPED_TRACE(text);
            QTableView* table = row == 1 ? view->FrozenTable() : view->MainTable();
            QFontMetricsF drawn(owc::FontOf(Sheet().StyleAt(row, column)));
            EXPECT_LE(drawn.horizontalAdvance(QString::fromStdString(text)),
                      TextRoom(table, column - 1));
            QModelIndex index = table->model()->index(row == 1 ? 0 : row - 2, column - 1);
            EXPECT_TRUE(index.data(Qt::ToolTipRole).isNull()) << "no tooltip for whole text";
        }
    }
}

TEST_F(ShownViewTest, AVeryLongTextIsCutShortBesideTheOtherColumnsWithATooltip) {
    std::string names;
    // 81 comma-joined names such as "Name0, Name1" make C3 far wider than the grid.
    for (int i = 0; i < 81; ++i)
        names += (i ? ", " : "") + std::string("Name") + std::to_string(i);
    list->EditMode(true);
    list->SetValue("C3", names);
    list->SetValue("D1", "Birth year");
    list->SetValue("D2", int16_t(1950));
    list->SetVisibleRange("A1:D1000");
    list->EditMode(false);
    list->AutoFitCols("A:D");
    QTableView* cells = view->MainTable();
    int shown = 0;
    // Columns A to D, sections 0 to 3, are summed to compare against the viewport.
    for (int c = 0; c < 4; ++c)
        shown += cells->columnWidth(c);
    EXPECT_LE(shown, cells->viewport()->width()) << "every shown column stays in view";
    // Fitting caps column C so the four columns fill the viewport to within 2 pixels, with no
    // horizontal scrolling. The cut cell C3, band row 1, carries its full text as a tooltip. C2
    // gets none, and D's heading still fits whole.
    EXPECT_GE(shown, cells->viewport()->width() - 2) << "the long column takes the room left";
    EXPECT_EQ(cells->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(cells->model()->index(1, 2).data(Qt::ToolTipRole).toString().toStdString(), names);
    EXPECT_TRUE(cells->model()->index(0, 2).data(Qt::ToolTipRole).isNull());
    QFontMetricsF drawn(owc::FontOf(Sheet().StyleAt(1, 4)));
    EXPECT_LE(drawn.horizontalAdvance("Birth year"), TextRoom(view->FrozenTable(), 3));
}

// Starting at C3, Tab moves right and wraps to column A of the next row. It passes through row 4,
// the last filled row, and row 5, the entry row. After C5, Tab moves focus to the "after" edit.
// The loop stops as soon as the main table loses focus, so visited holds only steps inside the
// grid.
TEST_F(ShownViewTest, TabMovesThroughTheDataCellsAndLeavesAtTheEnds) {
    view->setFocus();
    ASSERT_TRUE(view->MainTable()->hasFocus());
    Sheet().Range("C3").Select();
    std::vector<std::string> visited;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!view->MainTable()->hasFocus())
            break;
        visited.push_back(owc::AbsoluteAddress(Sheet().Selection()));
    }
    // Rows 2 to 4 hold data; row 5 is where the next entry goes, and Tab leaves after it.
    EXPECT_EQ(visited, (std::vector<std::string>{"$A$4", "$B$4", "$C$4", "$A$5", "$B$5", "$C$5"}));
    // On failure, the message names the widget that holds focus and its class.
    EXPECT_TRUE(after->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() +
                                              QApplication::focusWidget()->metaObject()->className()
                                        : "none");

    view->setFocus();
    Sheet().Range("B2").Select();
    // Shift+Tab from B2 moves left to A2. From A2, the first data cell, it moves focus to "before"
    // and leaves the selection where it was.
    QTest::keyClick(view->MainTable(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("A2"));
    QTest::keyClick(view->MainTable(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus()) << "Shift+Tab leaves before the first data cell";
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("A2"));
}

// The heading band takes no focus. Clicking B1 selects it in the sheet, but Tab continues in the
// data rows: from row 1 it goes to A2, the first data cell. Shift+Tab from C4 moves left to B4.
TEST_F(ShownViewTest, TabNeverEntersTheHeadingRow) {
    EXPECT_EQ(view->FrozenTable()->focusPolicy(), Qt::NoFocus);
    // The user clicked a heading cell; Tab goes on in the data rows.
    QTableView* frozen = view->FrozenTable();
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier,
                      frozen->visualRect(frozen->model()->index(0, 1)).center());
    ASSERT_EQ(Sheet().Selection(), owc::ParseAddress("B1"));
    view->setFocus();
    QTest::keyClick(view->MainTable(), Qt::Key_Tab);
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("A2"));
    Sheet().Range("C4").Select();
    QTest::keyClick(view->MainTable(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("B4"));
}

// Tab in an open editor commits the typed "4" to A5 (band row 3) as the number 4.0 and moves the
// selection right to B5.
TEST_F(ShownViewTest, TabInACellBeingTypedCommitsAndMovesOn) {
    QTableView* cells = view->MainTable();
    QModelIndex index = cells->model()->index(3, 0);  // A5
    cells->setCurrentIndex(index);
    cells->edit(index);
    auto* editor = cells->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "4");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(Sheet().Range("A5").Value(), rt::Variant(4.0));
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("B5"));
}

// Both keys clear the selected block A2:B3 without opening an editor, and leave C2 and A4 as they
// were. The count read through F1 falls from 3 to 1. FillRows restores the cells before each key.
TEST_F(ShownViewTest, DeleteAndBackspaceClearTheSelectedCellsTheUserMayChange) {
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(key);
        FillRows();
        EXPECT_EQ(list->UsedRows("F1"), 3);
        QTableView* cells = view->MainTable();
        cells->setFocus();
        // Band indexes (0,0) to (1,1) cover sheet cells A2 to B3.
        cells->selectionModel()->select(
            QItemSelection(cells->model()->index(0, 0), cells->model()->index(1, 1)),
            QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(cells, key);
        for (const char* cleared : {"A2", "B2", "A3", "B3"})
            EXPECT_TRUE(Sheet().Range(cleared).Value().IsEmpty()) << cleared;
        EXPECT_EQ(Sheet().Range("C2").Value(), rt::Variant(int16_t(20)));
        EXPECT_EQ(Sheet().Range("A4").Value(), rt::Variant(int16_t(2)));
        EXPECT_EQ(list->UsedRows("F1"), 1) << "the count follows";
        EXPECT_EQ(cells->viewport()->findChild<QLineEdit*>(), nullptr) << "no editor opened";
    }
    // The locked heading row stays whatever is selected.
    QTableView* frozen = view->FrozenTable();
    // Selecting A1 in the frozen band while Delete goes to the main table must leave the locked
    // heading untouched.
    frozen->selectionModel()->select(frozen->model()->index(0, 0), QItemSelectionModel::Select);
    QTest::keyClick(view->MainTable(), Qt::Key_Delete);
    EXPECT_EQ(Sheet().Range("A1").Value(), rt::Variant("Month"));
}

// Text left in an open editor is committed before the program reads the cells. fncGetRangeArray
// sees the typed 0.5 in A5: its upper bound 3 covers four rows, and its first element reads "0.5".
TEST_F(ShownViewTest, TextBeingTypedIsTakenBeforeTheProgramReadsOrRefills) {
    QTableView* cells = view->MainTable();
    auto typeWithoutEnter = [&](int row, const char* text) {
        QModelIndex index = cells->model()->index(row, 0);
        cells->setCurrentIndex(index);
        cells->edit(index);
        auto* editor = cells->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, text);
    };
    typeWithoutEnter(3, "0.5");  // A5, a row of its own
    TextArray rows = list->fncGetRangeArray("F1", "C");
    ASSERT_EQ(rows.UBound(1), 3) << "the typed row is counted and read";
    EXPECT_EQ(rows(0, 0), "0.5");

    // A refill inside an edit bracket: the typed text does not wait to land in the new rows.
    typeWithoutEnter(0, "99");
    list->EditMode(true);
    list->SetValue("A2:D1000", "");
    list->SetValue("A2", int16_t(7));
    list->EditMode(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cells->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(Sheet().Range("A2").Value(), rt::Variant(int16_t(7)));
}

}  // namespace

namespace {

// Refill empties rows 2 to 1000 across A:D inside an edit bracket and writes the three rows again,
// so each case starts from the same cells. Keys sends Ctrl plus the given key to the main table.
class ClipboardTest : public ShownViewTest {
  protected:
    void Refill() {
        list->EditMode(true);
        list->SetValue("A2:D1000", "");
        list->EditMode(false);
        FillRows();
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    void Keys(Qt::Key key) { QTest::keyClick(view->MainTable(), key, Qt::ControlModifier); }
};

// Copy joins a row's cells with tabs and rows with newlines, without a trailing newline. An empty
// cell gives an empty field, so "B4:C5" ends with an empty row 5 as "\n\t". The locked heading row
// copies too.
TEST_F(ClipboardTest, CopyGivesTheSelectedCellsAsTabSeparatedLines) {
    view->MainTable()->setFocus();
    const std::pair<const char*, const char*> cases[] = {
        {"B2:C3", "b\t20\nc\t10"},
        {"C4", "30"},
        {"A1:C1", "Month\tDay\tNames"},
        {"B4:C5", "a\t30\n\t"},
        // What lies outside the shown columns is not shown and not copied.
        {"C2:E2", "20"},
    };
    for (const auto& [selected, text] : cases) {
        SCOPED_TRACE(selected);
        // Clearing the clipboard first means a copy that puts nothing there cannot pass on an
        // earlier case's text.
        QGuiApplication::clipboard()->clear();
        Sheet().Range(selected).Select();
        Keys(Qt::Key_C);
        EXPECT_EQ(Clipboard().toStdString(), text);
    }
}

// Paste writes the clipboard lines rightward and downward from the selected cell, as if typed. A
// trailing line end, CR LF included, adds no row. A short line leaves the cells after it alone, so
// C2 keeps 20. An empty field clears its cell. Columns past C and rows past 1000 are dropped. The
// locked row 1 is skipped, so pasting at A1 lands only "Z" in A2. Afterwards the selection is the
// block actually written.
TEST_F(ClipboardTest, PasteTypesTabSeparatedLinesIntoTheCellsTheUserMayChange) {
    view->MainTable()->setFocus();
    struct Case {
        const char* what;
        const char* at;
        const char* text;
        std::vector<std::pair<const char*, rt::Variant>> cells;
        int16_t rows;          // filled rows afterwards
        const char* selected;  // the pasted block
    };
    // A default Variant is the value of an empty cell.
    const rt::Variant empty;
    const Case cases[] = {
        {"lines from a spreadsheet program, Windows line ends",
         "A5",
         "4\td\t40\r\n5\te\t50\r\n",
         {{"A5", int16_t(4)},
          {"B5", "d"},
          {"C5", int16_t(40)},
          {"A6", int16_t(5)},
          {"C6", int16_t(50)}},
         5,
         "$A$5:$C$6"},
        {"a text editor's lines, a short one among them",
         "B2",
         "x\ny\tz",
         {{"B2", "x"}, {"C2", int16_t(20)}, {"B3", "y"}, {"C3", "z"}},
         3,
         "$B$2:$C$3"},
        {"an empty field clears its cell, and the count follows",
         "A2",
         "\tq",
         {{"A2", empty}, {"B2", "q"}},
         2,
         "$A$2:$B$2"},
        {"columns beyond the shown ones are dropped",
         "C5",
         "x\ty\tz",
         {{"C5", "x"}, {"D5", empty}, {"E5", empty}},
         3,
         "$C$5"},
        {"rows beyond the last one are dropped",
         "A1000",
         "7\n8",
         {{"A1000", int16_t(7)}},
         4,
         "$A$1000"},
        {"the locked heading row stays",
         "A1",
         "X\tY\nZ",
         {{"A1", "Month"}, {"B1", "Day"}, {"A2", "Z"}},
         3,
         "$A$2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Refill();
        Sheet().Range(c.at).Select();
        // The clipboard is set after Refill and selection, so each case pastes only its own text.
        QGuiApplication::clipboard()->setText(c.text);
        Keys(Qt::Key_V);
        for (const auto& [cell, value] : c.cells)
            EXPECT_EQ(Sheet().Range(cell).Value(), value) << cell;
        EXPECT_EQ(list->UsedRows("F1"), c.rows);
        EXPECT_EQ(owc::AbsoluteAddress(Sheet().Selection()), c.selected);
    }
}

// Cut copies the whole selection, headings included, but clears only cells the user may change. A1
// keeps "Month", A2 and B2 empty, and C2, outside the selection, is untouched. The count read
// through F1 drops to 2.
TEST_F(ClipboardTest, CutCopiesTheSelectionAndClearsWhatTheUserMayChange) {
    view->MainTable()->setFocus();
    Sheet().Range("A1:B2").Select();
    Keys(Qt::Key_X);
    EXPECT_EQ(Clipboard().toStdString(), "Month\tDay\n3\tb");
    EXPECT_EQ(Sheet().Range("A1").Value(), rt::Variant("Month"));
    EXPECT_TRUE(Sheet().Range("A2").Value().IsEmpty());
    EXPECT_TRUE(Sheet().Range("B2").Value().IsEmpty());
    EXPECT_EQ(Sheet().Range("C2").Value(), rt::Variant(int16_t(20)));
    EXPECT_EQ(list->UsedRows("F1"), 2);

    // Cut and paste moves the cells, the headings' texts with them.
    Sheet().Range("A7").Select();
    Keys(Qt::Key_V);
    EXPECT_EQ(Sheet().Range("A7").Value(), rt::Variant("Month"));
    EXPECT_EQ(Sheet().Range("A8").Value(), rt::Variant(int16_t(3)));
    EXPECT_EQ(Sheet().Range("B8").Value(), rt::Variant("b"));
    EXPECT_EQ(list->UsedRows("F1"), 4);
}

// EditMenu builds a new menu with Cut, Copy and Paste in that order, carrying the standard
// shortcuts, and each action does what its key does. The unique_ptr owns each menu, and reset
// deletes the previous one. Copying B3:C3 gives "c\t10". Pasting that at B6 fills B6 and C6, and
// Cut then empties B6.
TEST_F(ClipboardTest, TheContextMenuOffersTheSame) {
    std::unique_ptr<QMenu> menu(view->EditMenu(window.get()));
    QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence(QKeySequence::Paste));
    Sheet().Range("B3:C3").Select();
    actions[1]->trigger();
    EXPECT_EQ(Clipboard().toStdString(), "c\t10");
    // Paste is offered when the clipboard has text, as the menu opens.
    menu.reset(view->EditMenu(window.get()));
    actions = menu->actions();
    ASSERT_TRUE(actions[2]->isEnabled());
    Sheet().Range("B6").Select();
    actions[2]->trigger();
    EXPECT_EQ(Sheet().Range("C6").Value(), rt::Variant(int16_t(10)));
    actions[0]->trigger();
    EXPECT_TRUE(Sheet().Range("B6").Value().IsEmpty());

    // With the clipboard cleared, a freshly built menu must offer Paste disabled.
    QGuiApplication::clipboard()->clear();
    menu.reset(view->EditMenu(window.get()));
    EXPECT_FALSE(menu->actions()[2]->isEnabled()) << "nothing to paste";
}

}  // namespace
