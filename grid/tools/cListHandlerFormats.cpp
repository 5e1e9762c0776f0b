// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/cListHandler.h"

#include "grid/owc/Style.h"
#include "services/modErroHandling.h"

// The look of cells and columns: widths, fonts, locks, alignment, number formats, colours
// and borders.

using modErroHandling::Reported;
using modErroHandling::Step;

namespace {

// SetColumnWidth takes its width in the older control's unit, pixels; the newer one counts
// column widths in digits of the standard font, about 7.2 pixels each.
constexpr double kDigitsPerPixel = 0.1384;

// Cells given an interior colour get thin light grey borders, which keep the cells apart
// where the fill covers the grid lines.
constexpr int32_t kCellBorderColor = owc::Rgb(192, 192, 192);

}  // namespace

// The pixel width is turned into digits of the standard font: 100 pixels give 13.84. A bare column
// name such as B becomes B:B, while a name that already holds a colon is used as a column span as
// it stands.
void cListHandler::SetColumnWidth(const std::string& ColumnName, double NoXPWidth) {
    EditMode(true);
    owc::Spreadsheet& sheet = NewerModel();
    double width = NoXPWidth * kDigitsPerPixel;
    std::string columns =
        ColumnName.find(':') != std::string::npos ? ColumnName : ColumnName + ":" + ColumnName;
    sheet.Range(columns).EntireColumn().SetColumnWidth(width);
}

void cListHandler::SetBold(const std::string& Address, bool BoldFont) {
    rt::Need(ObjectList).Range(Address).Font().SetBold(BoldFont);
}

void cListHandler::SetFont(const std::string& Address, const std::string& FontName) {
    rt::Need(ObjectList).Range(Address).Font().SetName(FontName);
}

// OpenLock true unlocks the cells and false locks them, so while protection is on the user can no
// longer type into cells locked here.
void cListHandler::LockRange(const std::string& Address, bool OpenLock) {
    rt::Need(ObjectList).Range(Address).SetLocked(!OpenLock);
}

void cListHandler::FixHorizontalAlign(owc::Range objRange, int16_t intAlign) {
    RequireNewerModel();
    // Codes 1, 2 and 3 pick left, centre and right; any other code sets alignment 0.
    int32_t alignment = 0;
    if (intAlign == 1)
        alignment = owc::kAlignLeft;
    if (intAlign == 2)
        alignment = owc::kAlignCenter;
    if (intAlign == 3)
        alignment = owc::kAlignRight;
    objRange.SetHorizontalAlignment(alignment);
}

void cListHandler::CenterAlign(const std::string& Address) {
    FixHorizontalAlign(rt::Need(ObjectList).Range(Address), 2);
}

void cListHandler::SetDateFormat(const std::string& Address) {
    // Protection on the active sheet is switched off before the format is set and is not switched
    // back on; SetTextFormat and SetNumberFormat leave it alone.
    auto& protection = rt::Need(rt::Need(ObjectList).ActiveSheet()).Protection();
    if (protection.Enabled)
        protection.Enabled = false;
    ObjectList->Range(Address).SetNumberFormat("General Date");
}

void cListHandler::SetTextFormat(const std::string& Address) {
    rt::Need(ObjectList).Range(Address).SetNumberFormat("Text");
}

void cListHandler::SetNumberFormat(const std::string& Address) {
    rt::Need(ObjectList).Range(Address).SetNumberFormat("General");
}

void cListHandler::SetInteriorColor(const std::string& Address, int32_t Color,
                                    bool blnClearBorders) {
    // As in SetDateFormat, protection is switched off and left off before the fill is set.
    auto& protection = rt::Need(rt::Need(ObjectList).ActiveSheet()).Protection();
    if (protection.Enabled)
        protection.Enabled = false;
    owc::Range range = ObjectList->Range(Address);
    range.Interior().SetColor(Color);
    // With blnClearBorders true the existing borders are left as they are; otherwise the range
    // gets the thin grey border.
    if (blnClearBorders)
        return;
    range.Borders().SetColor(kCellBorderColor);
    range.Borders().SetWeight(ObjectList->Constants().owcLineWeightThin);
}

rt::Variant cListHandler::GetInteriorColor(const std::string& Address) {
    Step step;
    return Reported("cListHandler.GetInteriorColor", step, [&] {
        step(10, "Trying to determine interior color of cell " + Address);
        step(20);
        return rt::Variant(rt::Need(ObjectList).Range(Address).Interior().Color());
    });
}

void cListHandler::RightEdgeColDash(owc::Range exrRange) {
    RequireNewerModel();
    // The dotted medium line goes on the right edge of each whole column the range spans, not only
    // on the range's own cells.
    owc::BordersRef edge = exrRange.EntireColumn().Borders().Item(owc::kEdgeRight);
    edge.SetLineStyle(owc::kLineStyleDot);
    edge.SetColor(0);
    edge.SetWeight(owc::kLineWeightMedium);
}

void cListHandler::TopEdgeRowDash(owc::Range exrRange) {
    RequireNewerModel();
    // Unlike RightEdgeColDash, no weight is set, so the top edge keeps the weight it already had.
    owc::BordersRef edge = exrRange.EntireRow().Borders().Item(owc::kEdgeTop);
    edge.SetLineStyle(owc::kLineStyleDot);
    edge.SetColor(0);
}
