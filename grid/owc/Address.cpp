// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/Address.h"

#include <cctype>

#include "platform/runtime/Failure.h"

namespace owc {

namespace {

// One side of an address: a column, a row, or both. Zero means "not given".
struct Part {
    // Both count from 1: column A is 1, and row 1 is 1.
    int32_t column = 0;
    int32_t row = 0;
};

[[noreturn]] void BadAddress() {
    throw rt::Failure(rt::kInvalidCall);
}

// Reads an optional '$', letters as a column, an optional '$' (allowed only after letters) and
// digits as a row, and must use up the whole text. "$B$12" gives column 2 and row 12; "B" gives a
// column only; "5" gives a row only.
Part ParsePart(std::string_view text) {
    Part part;
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    size_t letters = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        // Letters count in base 26 with no zero digit: A is 1, Z is 26 and AA is 27. The limit is
        // checked after each character, so the value never grows past kMaxColumns + 26 × 26 before
        // it fails.
        part.column =
            part.column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        if (part.column > kMaxColumns)
            BadAddress();
        ++i;
    }
    bool hasColumn = i > letters;
    if (i < text.size() && text[i] == '$') {
        // A '$' with no letters before it fails, as in "$$3".
        if (!hasColumn)
            BadAddress();
        ++i;
    }
    size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        part.row = part.row * 10 + (text[i] - '0');
        if (part.row > kMaxRows)
            BadAddress();
        ++i;
    }
    bool hasRow = i > digits;
    if (i != text.size() || (!hasColumn && !hasRow))
        BadAddress();
    // Row 0 does not exist, so "A0" fails.
    if (hasRow && part.row == 0)
        BadAddress();
    return part;
}

bool IsCell(const Part& p) {
    return p.column > 0 && p.row > 0;
}
bool IsColumn(const Part& p) {
    return p.column > 0 && p.row == 0;
}
bool IsRow(const Part& p) {
    return p.column == 0 && p.row > 0;
}

Area Normalized(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    if (top > bottom)
        std::swap(top, bottom);
    if (left > right)
        std::swap(left, right);
    return Area{top, left, bottom, right};
}

}  // namespace

// Spaces are trimmed first. A lone part must be a cell. A range must join two cells, two columns
// or two rows: "B:D" spans all rows of columns 2 to 4, and "1:1" spans row 1 across every column.
// Mixed kinds fail. Only the first colon splits the text, so a second colon fails in ParsePart.
Area ParseAddress(std::string_view address) {
    while (!address.empty() && address.front() == ' ')
        address.remove_prefix(1);
    while (!address.empty() && address.back() == ' ')
        address.remove_suffix(1);
    if (address.empty())
        BadAddress();
    size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        Part cell = ParsePart(address);
        if (!IsCell(cell))
            BadAddress();
        return Area{cell.row, cell.column, cell.row, cell.column};
    }
    Part first = ParsePart(address.substr(0, colon));
    Part second = ParsePart(address.substr(colon + 1));
    // The corners come out ordered, so "C3:A1" gives top 1, left 1, bottom 3, right 3.
    if (IsCell(first) && IsCell(second))
        return Normalized(first.row, first.column, second.row, second.column);
    if (IsColumn(first) && IsColumn(second))
        return Normalized(1, first.column, kMaxRows, second.column);
    if (IsRow(first) && IsRow(second))
        return Normalized(first.row, 1, second.row, kMaxColumns);
    BadAddress();
}

// The inverse of the letter count in ParsePart. For 28, (28 − 1) % 26 = 1 gives 'B', and (28 − 1)
// / 26 = 1 gives 'A', so the result is "AB". Zero or a negative column gives "".
std::string ColumnLetters(int32_t column) {
    std::string letters;
    while (column > 0) {
        int32_t digit = (column - 1) % 26;
        letters.insert(letters.begin(), char('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

// A single cell is written as "$A$1". A larger area is written as its top-left and bottom-right
// corners, as in "$A$1:$C$3".
std::string AbsoluteAddress(const Area& area) {
    auto cell = [](int32_t row, int32_t column) {
        return "$" + ColumnLetters(column) + "$" + std::to_string(row);
    };
    std::string text = cell(area.top, area.left);
    if (area.Rows() == 1 && area.Columns() == 1)
        return text;
    return text + ":" + cell(area.bottom, area.right);
}

}  // namespace owc
