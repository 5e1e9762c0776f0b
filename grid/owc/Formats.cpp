// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/Formats.h"

#include "grid/owc/Range.h"
#include "grid/owc/Worksheet.h"
#include "platform/runtime/Failure.h"

namespace owc {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// Turns an edge constant into its index in Style::borders by its distance from kEdgeLeft. Any
// value outside kEdgeLeft to kEdgeRight fails with kInvalidCall.
int EdgeSlot(int32_t edge) {
    if (edge < kEdgeLeft || edge > kEdgeRight)
        throw rt::Failure(rt::kInvalidCall);
    return edge - kEdgeLeft;
}

}  // namespace

FontRef::FontRef(const Range& range) : sheet_(range.Sheet()), area_(range.Block()) {}
// The getters read only the top-left cell of the block; the setters below change every cell of it.
std::string FontRef::Name() const {
    return sheet_->StyleAt(area_.top, area_.left).fontName;
}
double FontRef::Size() const {
    return sheet_->StyleAt(area_.top, area_.left).fontSize;
}
bool FontRef::Bold() const {
    return sheet_->StyleAt(area_.top, area_.left).bold;
}
void FontRef::SetName(const std::string& name) {
    sheet_->ChangeStyle(area_, [&](Style& s) { s.fontName = name; });
}
void FontRef::SetSize(double size) {
    // The check is written as a negated range so NaN fails too. It accepts 1 to 409 points, both
    // ends included.
    if (!(size >= 1 && size <= 409))
        throw rt::Failure(rt::kInvalidCall);
    sheet_->ChangeStyle(area_, [&](Style& s) { s.fontSize = size; });
}
void FontRef::SetBold(bool bold) {
    sheet_->ChangeStyle(area_, [&](Style& s) { s.bold = bold; });
}

InteriorRef::InteriorRef(const Range& range) : sheet_(range.Sheet()), area_(range.Block()) {}
int32_t InteriorRef::Color() const {
    int32_t color = sheet_->StyleAt(area_.top, area_.left).interiorColor;
    // kNoColor reads back as white, so a read cannot tell an unfilled cell from a white one.
    return color == kNoColor ? kWhite : color;
}
void InteriorRef::SetColor(int32_t color) {
    // Keeps only the low three bytes, so any higher bits passed in are dropped before storing.
    sheet_->ChangeStyle(area_, [&](Style& s) { s.interiorColor = color & kWhite; });
}

BordersRef::BordersRef(const Range& range, int32_t edge)
    : sheet_(range.Sheet()), area_(range.Block()), edge_(edge) {
    // Edge 0 means all edges and skips the check. Any other edge is validated here, so a bad edge
    // fails when the object is built rather than at the first set.
    if (edge != 0)
        EdgeSlot(edge);
}

BordersRef BordersRef::Item(int32_t edge) const {
    // Builds a temporary Range only to pass the sheet and area through the constructor, which
    // checks the edge.
    return BordersRef(Range(sheet_, area_), edge);
}

namespace {
template <class Change>
void ChangeBorders(Worksheet& sheet, const Area& area, int32_t edge, Change change) {
    // Makes one ChangeStyle call over the whole area. In each cell it changes all four slots when
    // edge is 0, otherwise only the slot EdgeSlot gives.
    sheet.ChangeStyle(area, [&](Style& s) {
        for (int slot = 0; slot < 4; ++slot)
            if (edge == 0 || slot == EdgeSlot(edge))
                change(s.borders[slot]);
    });
}
}  // namespace

void BordersRef::SetLineStyle(int32_t lineStyle) {
    ChangeBorders(*sheet_, area_, edge_, [&](Border& b) { b.lineStyle = lineStyle; });
}
// Colouring or weighting a border that has no line draws a continuous one, as in the control.
void BordersRef::SetColor(int32_t color) {
    ChangeBorders(*sheet_, area_, edge_, [&](Border& b) {
        b.color = color;
        if (b.lineStyle == kLineStyleNone)
            b.lineStyle = kLineStyleContinuous;
    });
}
void BordersRef::SetWeight(int32_t weight) {
    ChangeBorders(*sheet_, area_, edge_, [&](Border& b) {
        b.weight = weight;
        if (b.lineStyle == kLineStyleNone)
            b.lineStyle = kLineStyleContinuous;
    });
}

}  // namespace owc
