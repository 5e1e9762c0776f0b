// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/Range.h"

#include "grid/owc/CellText.h"
#include "grid/owc/Worksheet.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Failure.h"

namespace owc {

namespace {

// Escapes the four characters that matter in HTML text and in quoted attributes. Every other byte,
// UTF-8 sequences included, passes through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Writes a colour as #rrggbb, taking red from the low byte, so 0x0000FF gives "#ff0000".
std::string ColorText(int32_t color) {
    static const char* hex = "0123456789abcdef";
    int32_t rgb[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    std::string text = "#";
    for (int32_t part : rgb) {
        text += hex[part >> 4];
        text += hex[part & 0xF];
    }
    return text;
}

std::string CellHtml(const Worksheet& sheet, int32_t row, int32_t column) {
    const Style& style = sheet.StyleAt(row, column);
    std::string css;
    if (style.bold)
        css += "font-weight:bold;";
    // Of the cell's style, only bold and the fill colour go into the cell's CSS.
    if (style.interiorColor != kNoColor)
        css += "background:" + ColorText(style.interiorColor) + ";";
    std::string cell = css.empty() ? "<td>" : "<td style=\"" + css + "\">";
    // The cell shows its displayed text, not its formula.
    return cell + Escaped(CellText(sheet.ValueAt(row, column))) + "</td>";
}

}  // namespace

Range::Range(std::shared_ptr<Worksheet> sheet, Area area, Counting counting)
    : sheet_(std::move(sheet)), area_(area), counting_(counting) {}

rt::Variant Range::Value() const {
    return sheet_->ValueAt(area_.top, area_.left);
}
void Range::SetValue(const rt::Variant& value) {
    sheet_->WriteValue(area_, value);
}
std::string Range::Formula() const {
    return sheet_->FormulaAt(area_.top, area_.left);
}
void Range::SetFormula(const std::string& formula) {
    sheet_->WriteFormula(area_, formula);
}
void Range::ClearContents() {
    sheet_->ClearContents(area_);
}
void Range::Clear() {
    // Contents are cleared first, then formats, both over the same area.
    ClearContents();
    ClearFormats();
}
void Range::ClearFormats() {
    sheet_->ResetStyles(area_);
}

bool Range::Locked() const {
    return sheet_->StyleAt(area_.top, area_.left).locked;
}
void Range::SetLocked(bool locked) {
    sheet_->ChangeStyle(area_, [&](Style& s) { s.locked = locked; });
}
std::string Range::NumberFormat() const {
    return sheet_->StyleAt(area_.top, area_.left).numberFormat;
}
void Range::SetNumberFormat(const std::string& format) {
    sheet_->ChangeStyle(area_, [&](Style& s) { s.numberFormat = format; });
}
int32_t Range::HorizontalAlignment() const {
    return sheet_->StyleAt(area_.top, area_.left).horizontalAlignment;
}
void Range::SetHorizontalAlignment(int32_t alignment) {
    sheet_->ChangeStyle(area_, [&](Style& s) { s.horizontalAlignment = alignment; });
}

Range Range::EntireColumn() const {
    // Takes the full height of the sheet for the range's columns and counts by columns. For B3:D5
    // this gives B1:D10000, with Count 3.
    return Range(sheet_, Area{1, area_.left, kMaxRows, area_.right}, Counting::Columns);
}
Range Range::EntireRow() const {
    // Takes every column for the range's rows and counts by rows. For B3:D5 this gives A3:Z5, with
    // Count 3.
    return Range(sheet_, Area{area_.top, 1, area_.bottom, kMaxColumns}, Counting::Rows);
}
void Range::AutoFit() {
    sheet_->AutoFitColumns(area_);
}
double Range::ColumnWidth() const {
    // Returns the width of the leftmost column only.
    return sheet_->ColumnWidthAt(area_.left);
}
void Range::SetColumnWidth(double width) {
    sheet_->SetColumnWidth(area_, width);
}

// Counting cells multiplies rows by columns, so B3:D5 gives 9; counting rows or columns gives 3.
int32_t Range::Count() const {
    switch (counting_) {
        case Counting::Rows:
            return area_.Rows();
        case Counting::Columns:
            return area_.Columns();
        default:
            return area_.Rows() * area_.Columns();
    }
}

Range Range::Cells(int32_t row, int32_t column) const {
    // Offsets are relative to the top-left cell, so Cells(1,1) is that cell. The result may lie
    // outside the range as long as it stays on the sheet: from B3, Cells(0,0) is A2.
    int32_t r = area_.top + row - 1, c = area_.left + column - 1;
    if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns)
        throw rt::Failure(rt::kInvalidCall);
    return Range(sheet_, Area{r, c, r, c});
}

void Range::Select() {
    sheet_->SetSelection(area_);
}
void Range::Sort() {
    SortBy(0);
}
void Range::SortBy(int32_t keyColumn) {
    // The offset is zero-based within the range, so for B1:D9 the valid values are 0 to 2.
    if (keyColumn < 0 || keyColumn >= area_.Columns())
        throw rt::Failure(rt::kInvalidCall);
    sheet_->SortRows(area_, keyColumn);
}

std::string Range::HTMLData() const {
    // Stops at the first cell with content. An all-empty block returns empty text, with no
    // document at all.
    bool any = false;
    for (int32_t r = area_.top; r <= area_.bottom && !any; ++r)
        for (int32_t c = area_.left; c <= area_.right && !any; ++c)
            any = sheet_->HasContent(r, c);
    if (!any)
        return "";
    // The range's absolute address, such as $A$2:$D$37, becomes the page title.
    std::string html =
        "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>" + Address() +
        "</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
    // Every cell of the block is written, empty ones as empty cells, so the table keeps the
    // block's shape.
    for (int32_t r = area_.top; r <= area_.bottom; ++r) {
        html += "<tr>";
        for (int32_t c = area_.left; c <= area_.right; ++c)
            html += CellHtml(*sheet_, r, c);
        html += "</tr>\n";
    }
    return html + "</table>\n</body>\n</html>\n";
}

void Range::AutoFilter() {
    sheet_->SetAutoFilter(area_);
}

}  // namespace owc
