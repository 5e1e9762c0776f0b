// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/Spreadsheet.h"

namespace owc {

bool SpreadsheetWindow::FreezePanes() const {
    // Counts as frozen when either rows or columns are frozen.
    return sheet_->FrozenRows() > 0 || sheet_->FrozenColumns() > 0;
}
void SpreadsheetWindow::SetFreezePanes(bool freeze) {
    sheet_->Freeze(freeze);
}
void SpreadsheetWindow::SetDisplayHorizontalScrollBar(bool on) {
    DisplayHorizontalScrollBar = on;
    // Notifying the sheet makes its listeners, such as the view, apply the new scroll bar setting.
    sheet_->Changed();
}
void SpreadsheetWindow::SetDisplayVerticalScrollBar(bool on) {
    DisplayVerticalScrollBar = on;
    sheet_->Changed();
}

Spreadsheet::Spreadsheet()
    : sheet_(std::make_shared<Worksheet>()), window_(std::make_shared<SpreadsheetWindow>(sheet_)) {}

void Spreadsheet::SetViewableRange(const std::string& address) {
    // ParseAddress fails on a bad address before the sheet is touched.
    sheet_->SetViewableArea(ParseAddress(address));
}

void Spreadsheet::Switch(bool& flag, bool on) {
    // Each display switch stores its flag and then tells the sheet's listeners, so the views show
    // it.
    flag = on;
    sheet_->Changed();
}

}  // namespace owc
