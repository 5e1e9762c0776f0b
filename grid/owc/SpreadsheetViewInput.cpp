// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/SpreadsheetView.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

#include "grid/owc/CellText.h"

// What the user does with the keyboard and the headings: Enter and Tab move, Delete clears,
// copy, cut and paste go through the clipboard, a double-clicked heading sorts.

namespace owc {

// Acts only when the control's MoveAfterReturn switch is on. The new cell is taken from the
// selection's top-left corner: one column right when the direction is kDirectionRight, one row
// down for any other direction. It never moves past the viewable range's last row or column.
void SpreadsheetView::MoveAfterReturn() {
    if (!spreadsheet_->MoveAfterReturn)
        return;
    Area cell = sheet_->Selection();
    const Area& view = sheet_->ViewableArea();
    if (spreadsheet_->MoveAfterReturnDirection == kDirectionRight)
        cell.left = cell.right = std::min(view.right, cell.left + 1);
    else
        cell.top = cell.bottom = std::min(view.bottom, cell.top + 1);
    // Collapses the selection to that one cell. From B2:D4, moving down in a range ending at row
    // 10, the result is B3; from row 10 itself the cell stays in row 10.
    cell.bottom = cell.top;
    cell.right = cell.left;
    sheet_->SetSelection(cell);
}

// Refused when the sheet is protected without AllowSorting, or the column lies outside the
// viewable range. Also refused when no data row is left below the frozen rows, or any cell of the
// block is one the user may not change. All checks run before the sort, so a refusal moves
// nothing.
bool SpreadsheetView::SortByColumn(int32_t column) {
    const SheetProtection& protection = sheet_->Protection();
    if (protection.Enabled && !protection.AllowSorting)
        return false;
    const Area& view = sheet_->ViewableArea();
    // Data rows start below the frozen rows. With one frozen row and a viewable range of rows 1 to
    // 20, the block is rows 2 to 20, across all shown columns.
    Area rows{std::max(view.top, sheet_->FrozenRows() + 1), view.left, view.bottom, view.right};
    if (!rows.Contains(rows.top, column) || rows.top > rows.bottom)
        return false;
    for (int32_t r = rows.top; r <= rows.bottom; ++r)
        for (int32_t c = rows.left; c <= rows.right; ++c)
            if (!sheet_->UserMayEdit(r, c))
                return false;
    // The sheet takes the key as an offset within the block: column D (4) in a range starting at
    // column A (1) is key 3.
    sheet_->SortRows(rows, column - rows.left);
    return true;
}

// The last data row with content in the shown columns; the row above the data when none has.
int32_t SpreadsheetView::LastDataRow() const {
    // Scans bottom-up, so the first row found is the last one with content.
    const Area& band = mainModel_->Band();
    for (int32_t r = band.bottom; r >= band.top; --r)
        for (int32_t c = band.left; c <= band.right; ++c)
            if (sheet_->HasContent(r, c))
                return r;
    // With no content this is one row above the band, so TabFrom's end row becomes the band's
    // first row.
    return band.top - 1;
}

void SpreadsheetView::Select(int32_t row, int32_t column) {
    // ShowSelection brings both tables in line with the sheet's new selection.
    sheet_->SetSelection(Area{row, column, row, column});
    ShowSelection();
}

void SpreadsheetView::TabFrom(bool forward) {
    const Area& band = mainModel_->Band();
    const Area& cell = sheet_->Selection();
    // The Rows() test guards the empty band, whose area is not a real block of cells.
    bool inData = band.Rows() > 0 && band.Contains(cell.top, cell.left);
    int32_t row = cell.top, column = cell.left;
    if (forward) {
        // Tab's last row is the one just below the data, but never past the band. Band rows 2 to
        // 50 with data up to row 5 give end row 6.
        int32_t end = std::min(band.bottom, LastDataRow() + 1);
        // From a cell outside the data rows, such as one in the frozen band, Tab enters at the
        // band's first cell.
        if (!inData) {
            row = band.top;
            column = band.left;
        } else if (column < band.right) {
            ++column;
        } else {
            ++row;
            column = band.left;
        }
        // Past the end row, for example from the last column of row 6 to row 7, the selection
        // stays put and focus goes on to the next widget.
        if (band.Rows() > 0 && row <= end) {
            Select(row, column);
            return;
        }
    } else if (inData) {
        if (column > band.left) {
            --column;
        } else {
            --row;
            column = band.right;
        }
        // From the band's first cell, the row drops above band.top and focus leaves the grid.
        if (row >= band.top) {
            Select(row, column);
            return;
        }
    }
    focusNextPrevChild(forward);
}

void SpreadsheetView::ClearSelectedCells() {
    std::vector<std::pair<int32_t, int32_t>> cells;
    // Cells from both tables are gathered first and cleared together afterwards.
    for (QTableView* table : {frozen_, main_}) {
        auto* model = static_cast<SheetTableModel*>(table->model());
        QModelIndexList chosen = table->selectionModel()->selectedIndexes();
        // Only the main table falls back on its current cell when nothing is selected, so Delete
        // with just a cursor clears that cell.
        if (chosen.isEmpty() && table == main_ && table->currentIndex().isValid())
            chosen.append(table->currentIndex());
        for (const QModelIndex& index : chosen) {
            int32_t r = model->SheetRow(index.row()), c = model->SheetColumn(index.column());
            // Empty cells are skipped, and locked cells of a protected sheet are left as they are.
            if (sheet_->HasContent(r, c) && sheet_->UserMayEdit(r, c))
                cells.emplace_back(r, c);
        }
    }
    if (cells.empty())
        return;
    // One repaint for the whole block; the sheet still counts each cell as a user edit.
    bool updating = sheet_->ScreenUpdating();
    // Updating is turned back on only when it was on before, so a caller that switched it off
    // keeps it off.
    sheet_->SetScreenUpdating(false);
    for (const auto& [r, c] : cells)
        sheet_->UserEdit(r, c, "");
    if (updating)
        sheet_->SetScreenUpdating(true);
}

namespace {

// Lines of TAB-separated texts as rows of cells. Windows, Linux and old Mac line ends all end
// a line; a line end after the last line does not start another.
std::vector<QStringList> TabbedRows(const QString& text) {
    // "\r\n" comes first among the alternatives, so a Windows line end splits once rather than
    // around an empty line.
    static const QRegularExpression lineEnd("\\r\\n|\\r|\\n");
    QStringList lines = text.split(lineEnd);
    // "a\tb\r\nc\n" splits into "a\tb", "c" and "". The last is dropped, giving rows {a, b} and
    // {c}; an empty text gives no rows at all.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    std::vector<QStringList> rows;
    for (const QString& line : lines)
        rows.push_back(line.split('\t'));
    return rows;
}

}  // namespace

QString SpreadsheetView::SelectedText() const {
    const Area& view = sheet_->ViewableArea();
    const Area& chosen = sheet_->Selection();
    // The selection is cut to the viewable range. A selection wholly outside it leaves an empty
    // block and an empty string.
    Area block{std::max(chosen.top, view.top), std::max(chosen.left, view.left),
               std::min(chosen.bottom, view.bottom), std::min(chosen.right, view.right)};
    QStringList lines;
    for (int32_t r = block.top; r <= block.bottom; ++r) {
        QStringList cells;
        for (int32_t c = block.left; c <= block.right; ++c)
            cells.append(QString::fromStdString(CellText(sheet_->ValueAt(r, c))));
        lines.append(cells.join('\t'));
    }
    // Rows are joined with no line end after the last one.
    return lines.join('\n');
}

void SpreadsheetView::CopySelectedCells() {
    QGuiApplication::clipboard()->setText(SelectedText());
}

void SpreadsheetView::CutSelectedCells() {
    // Copying comes first, so the clipboard holds the texts as they were before clearing.
    CopySelectedCells();
    const Area& chosen = sheet_->Selection();
    const Area& view = sheet_->ViewableArea();
    bool updating = sheet_->ScreenUpdating();
    sheet_->SetScreenUpdating(false);
    // Only cells within the viewable range that have content are cleared.
    for (int32_t r = chosen.top; r <= chosen.bottom; ++r)
        for (int32_t c = chosen.left; c <= chosen.right; ++c)
            if (view.Contains(r, c) && sheet_->HasContent(r, c))
                EditCell(r, c, QString());
    if (updating)
        sheet_->SetScreenUpdating(true);
}

// A cell edited as the user's typing is: through the model of the band that shows it.
bool SpreadsheetView::EditCell(int32_t row, int32_t column, const QString& text) {
    // The frozen band is tried first. A cell shown by neither band is not edited and gives false.
    for (SheetTableModel* model : {frozenModel_, mainModel_}) {
        const Area& band = model->Band();
        if (band.Rows() > 0 && band.Contains(row, column))
            return model->setData(model->index(row - band.top, column - band.left), text,
                                  Qt::EditRole);
    }
    return false;
}

bool SpreadsheetView::Paste(const QString& text) {
    const Area& view = sheet_->ViewableArea();
    // The paste is anchored at the selection's top-left corner, whatever the selection's size.
    const int32_t top = sheet_->Selection().top, left = sheet_->Selection().left;
    std::vector<QStringList> rows = TabbedRows(text);
    // Starts inverted, so the first cell edited sets every edge through min and max.
    Area pasted{kMaxRows, kMaxColumns, 0, 0};
    bool updating = sheet_->ScreenUpdating();
    sheet_->SetScreenUpdating(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        int32_t r = top + int32_t(i);
        // Rows past the viewable range's last row end the paste; columns past its last column are
        // dropped row by row.
        if (r > view.bottom)
            break;
        for (qsizetype j = 0; j < rows[i].size() && left + j <= view.right; ++j) {
            int32_t c = left + int32_t(j);
            // Cells that refuse the text are left out of the new selection.
            if (!EditCell(r, c, rows[i][j]))
                continue;
            // Example: from B3, "1\t2\n3" edits B3, C3 and B4, and the selection becomes B3:C4.
            pasted = Area{std::min(pasted.top, r), std::min(pasted.left, c),
                          std::max(pasted.bottom, r), std::max(pasted.right, c)};
        }
    }
    if (pasted.bottom >= pasted.top && pasted.right >= pasted.left)
        sheet_->SetSelection(pasted);
    if (updating)
        sheet_->SetScreenUpdating(true);
    // The area is still inverted (bottom 0 below top kMaxRows) when no cell took a text.
    return pasted.bottom >= pasted.top;
}

void SpreadsheetView::PasteClipboard() {
    Paste(QGuiApplication::clipboard()->text());
}

// The grid's texts are translated under the class's plain name, in every build of it.
QMenu* SpreadsheetView::EditMenu(QWidget* parent) {
    // The menu belongs to the given parent; the caller decides when it goes.
    auto* menu = new QMenu(parent);
    menu->setObjectName("editMenu");
    const struct {
        QString caption;
        QKeySequence::StandardKey key;
        void (SpreadsheetView::*run)();
    } items[] = {
        {QCoreApplication::translate("SpreadsheetView", "Cu&t"), QKeySequence::Cut,
         &SpreadsheetView::CutSelectedCells},
        {QCoreApplication::translate("SpreadsheetView", "&Copy"), QKeySequence::Copy,
         &SpreadsheetView::CopySelectedCells},
        {QCoreApplication::translate("SpreadsheetView", "&Paste"), QKeySequence::Paste,
         &SpreadsheetView::PasteClipboard},
    };
    for (const auto& item : items) {
        // Each action runs its member function on this view.
        QAction* action = menu->addAction(item.caption, this, item.run);
        action->setShortcut(item.key);
    }
    // Index 2 is Paste, third among the items. It is enabled only while the clipboard holds text,
    // as checked when the menu is built.
    menu->actions().at(2)->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    return menu;
}

void SpreadsheetView::ShowEditMenu(QTableView* table, const QPoint& at) {
    QMenu* menu = EditMenu(this);
    // Each popup deletes itself when closed, so repeated right-clicks do not pile up menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The point arrives in the table viewport's coordinates and is mapped to the screen for the
    // popup.
    menu->popup(table->viewport()->mapToGlobal(at));
}

bool SpreadsheetView::HandleKey(QKeyEvent* event) {
    // The platform's standard copy, cut and paste sequences are tried before the plain keys. True
    // means the key was consumed.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedCells();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutSelectedCells();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return true;
    }
    // The keypad flag is dropped, so keypad Enter and Delete count as the plain keys.
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        // Enter moves whatever modifiers are held.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MoveAfterReturn();
            return true;
        case Qt::Key_Tab:
            if (modifiers != Qt::NoModifier)
                return false;
            TabFrom(true);
            return true;
        case Qt::Key_Backtab:
            // Shift+Tab arrives as Key_Backtab, usually with Shift still set, so both Shift and no
            // modifier are accepted.
            if (modifiers != Qt::ShiftModifier && modifiers != Qt::NoModifier)
                return false;
            TabFrom(false);
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            if (modifiers != Qt::NoModifier)
                return false;
            ClearSelectedCells();
            return true;
        default:
            return false;
    }
}

bool SpreadsheetView::eventFilter(QObject* watched, QEvent* event) {
    bool table = watched == main_ || watched == frozen_;
    // Only key presses on the two tables are handled; a handled key is eaten, and all others go
    // on.
    if (table && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    // A viewport can change its width while hidden and then only be shown, without a resize.
    bool sized = event->type() == QEvent::Resize || event->type() == QEvent::Show;
    // Either band's viewport realigns both bands.
    if (sized && (watched == main_->viewport() || watched == frozen_->viewport()))
        AlignBands();
    // Everything not eaten above goes on to its target.
    return QWidget::eventFilter(watched, event);
}

}  // namespace owc
