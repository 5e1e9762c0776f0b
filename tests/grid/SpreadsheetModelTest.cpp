// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "grid/owc/Spreadsheet.h"
#include "platform/runtime/Failure.h"

namespace {

using owc::Area;

// Each case gives the typed text, the Area it must parse to, and the absolute address that Area
// prints back as, so the parser and the printer are checked together. An Area reads as first row,
// first column, last row, last column: "A1:F1000" gives {1, 1, 1000, 6}. Corners typed in reverse
// are reordered, so "D5:B2" gives {2, 2, 5, 4} and prints as "$B$2:$D$5".
TEST(AddressTest, ReadsEveryForm) {
    struct Case {
        const char* text;
        Area area;
        const char* absolute;
    };
    // A whole-row form spans columns A to Z, so "1:1" becomes {1, 1, 1, 26}. A whole-column form
    // spans rows 1 to 10000, so "A:D" becomes {1, 1, 10000, 4}. Letters may be lower case, and a $
    // may sit on either part of a cell reference. "Z10000" is the largest single cell accepted.
    const Case cases[] = {
        {"A1", {1, 1, 1, 1}, "$A$1"},
        {"$B$3", {3, 2, 3, 2}, "$B$3"},
        {"b$3", {3, 2, 3, 2}, "$B$3"},
        {"A1:F1000", {1, 1, 1000, 6}, "$A$1:$F$1000"},
        {"a2:d1000", {2, 1, 1000, 4}, "$A$2:$D$1000"},
        {"D5:B2", {2, 2, 5, 4}, "$B$2:$D$5"},
        {"1:1", {1, 1, 1, 26}, "$A$1:$Z$1"},
        {"1:1999", {1, 1, 1999, 26}, "$A$1:$Z$1999"},
        {"A:D", {1, 1, 10000, 4}, "$A$1:$D$10000"},
        {"b:b", {1, 2, 10000, 2}, "$B$1:$B$10000"},
        {"Z10000", {10000, 26, 10000, 26}, "$Z$10000"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the address text to every failure reported in this iteration, so a
        // failing case names itself.
        SCOPED_TRACE(c.text);
        Area area = owc::ParseAddress(c.text);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(owc::AbsoluteAddress(area), c.absolute);
    }
}

// Every text here must throw rt::Failure instead of yielding an Area. The cases cover an empty
// text or missing part, row zero, a two-letter column such as "AA1" beyond Z, row 10001 beyond the
// 10000 limit, digits before letters, trailing letters and more than one colon.
TEST(AddressTest, RefusesWhatIsNoAddress) {
    for (const char* text : {"", "A", "1", "A0", "AA1", "A10001", "A1:", ":B2", "A1:3", "A1B", "1A",
                             "A1:B2:C3", "$", "A$"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(owc::ParseAddress(text), rt::Failure);
    }
}

// Each test starts from a fresh workbook. Members are initialised in declaration order, so book
// exists before sheet binds to its active sheet.
class SheetTest : public ::testing::Test {
  protected:
    std::shared_ptr<owc::Spreadsheet> book = std::make_shared<owc::Spreadsheet>();
    owc::Worksheet& sheet = *book->ActiveSheet();
};

// The formula is evaluated as soon as it is set, which gives 0 on an empty column. It then counts
// the non-empty cells of A1:A10000, the text header included: "Month", three sevens and "last"
// make 5. Clearing A3 brings this to 4, and B3 lies outside the range. The address is read back in
// lower case ("f1") to show lookups ignore case.
TEST_F(SheetTest, CountaCountsTheHeaderAndFollowsChanges) {
    sheet.Range("F1").SetFormula("=Counta(A1:A10000)");
    EXPECT_EQ(sheet.Range("F1").Value(), rt::Variant(0.0));
    sheet.Range("A1").SetValue("Month");
    sheet.Range("A2:A4").SetValue(int16_t(7));
    sheet.Range("A10000").SetValue("last");
    EXPECT_EQ(sheet.Range("f1").Value(), rt::Variant(5.0));
    // ClearContents on A3 is enough for the count to change; no recalculation call is made.
    sheet.Range("A3").ClearContents();
    sheet.Range("B3").SetValue("not counted");
    EXPECT_EQ(sheet.Range("F1").Value(), rt::Variant(4.0));
    // Formula() still returns the text exactly as it was set, even though Value() holds the
    // computed count.
    EXPECT_EQ(sheet.Range("F1").Formula(), "=Counta(A1:A10000)");
}

// COUNTA is recognised in any letter case, and the range inside it may be lower case too, so B1
// counts A1:A2 as 2. SUM is not evaluated: its whole text becomes the cell's value.
TEST_F(SheetTest, CountaNameIsCaseInsensitiveAndOtherFormulasStayText) {
    sheet.Range("A1:A2").SetValue("x");
    sheet.Range("B1").SetFormula("=COUNTA(a1:a5)");
    sheet.Range("B2").SetFormula("=SUM(A1:A2)");
    EXPECT_EQ(sheet.Range("B1").Value(), rt::Variant(2.0));
    EXPECT_EQ(sheet.Range("B2").Value(), rt::Variant("=SUM(A1:A2)"));
    // A value written over a formula ends it.
    sheet.Range("B1").SetValue(int16_t(1));
    // B1 no longer holds a formula, so this change to A3 must leave B1 at the 1 written over it.
    sheet.Range("A3").SetValue("y");
    EXPECT_EQ(sheet.Range("B1").Value(), rt::Variant(int16_t(1)));
}

// Empty text and Null both leave the cell empty instead of storing a value. B2 in the same block
// keeps its "x".
TEST_F(SheetTest, EmptyTextAndNullClearCells) {
    sheet.Range("A1:B2").SetValue("x");
    sheet.Range("A1").SetValue("");
    sheet.Range("A2").SetValue(rt::Variant::Null());
    EXPECT_TRUE(sheet.Range("A1").Value().IsEmpty());
    EXPECT_TRUE(sheet.Range("A2").Value().IsEmpty());
    EXPECT_EQ(sheet.Range("B2").Value(), rt::Variant("x"));
}

// Column A holds the sort keys, and column B holds each row's starting index 0 to 5. The expected
// order puts the numbers first in ascending order, whatever their Variant type (int16 1, then
// double 3.0). The texts come next, and the empty keys come last, in their original order (index
// 1, then 5).
TEST_F(SheetTest, SortPutsNumbersThenTextsThenEmptyRowsAndMovesWholeRows) {
    const rt::Variant keys[] = {"beta", rt::Variant(), 3.0, "Alpha", int16_t(1), rt::Variant()};
    for (int i = 0; i < 6; ++i) {
        // Cells takes a row and a column counted from 1, so index i lands in sheet row i + 2, rows
        // 2 to 7.
        sheet.Cells(i + 2, 1).SetValue(keys[i]);
        sheet.Cells(i + 2, 2).SetValue(int16_t(i));
    }
    sheet.Range("B5").Font().SetBold(true);  // goes with the row of "Alpha"
    // Range.Sort on a two-column block keys on its first column. It moves each whole row,
    // formatting included: the bold set on B5, the row of "Alpha", must arrive at B4.
    sheet.Range("a2:b7").Sort();
    const rt::Variant sortedKeys[] = {int16_t(1), 3.0,           "Alpha",
                                      "beta",     rt::Variant(), rt::Variant()};
    // sortedRows[k] is the starting index of the row that ends at position k. For example, the top
    // row held index 4 because its key was the int16 1.
    const int16_t sortedRows[] = {4, 2, 3, 0, 1, 5};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheet.Cells(i + 2, 1).Value(), sortedKeys[i]);
        EXPECT_EQ(sheet.Cells(i + 2, 2).Value(), rt::Variant(sortedRows[i]));
    }
    EXPECT_TRUE(sheet.Range("B4").Font().Bold());
    EXPECT_FALSE(sheet.Range("B5").Font().Bold());
}

// A2:D10 is unlocked before protection goes on, so both the program's write to B3 and the typed
// edit at row 2, column 2 succeed. A1 is still locked. UserEdit reports this by returning false
// and leaving the cell empty. A Range write that touches A1 or B1 throws rt::Failure with
// kPermissionDenied.
TEST_F(SheetTest, ProtectionRefusesLockedCellsOnly) {
    sheet.Range("A2:D10").SetLocked(false);
    sheet.Protection().Enabled = true;
    EXPECT_NO_THROW(sheet.Range("B3").SetValue("ok"));
    EXPECT_TRUE(sheet.UserEdit(2, 2, "12.5"));
    EXPECT_FALSE(sheet.UserEdit(1, 1, "Header"));
    EXPECT_TRUE(sheet.Range("A1").Value().IsEmpty());
    // try/catch is used instead of EXPECT_THROW so the failure's error number can be checked.
    try {
        sheet.Range("A1:B2").SetValue("no");
        FAIL() << "a locked cell was written";
    } catch (const rt::Failure& failure) {
        EXPECT_EQ(failure.Number(), rt::kPermissionDenied);
    }
    sheet.Protection().Enabled = false;
    // With protection off, the same locked header cell takes the typed text.
    EXPECT_TRUE(sheet.UserEdit(1, 1, "Header"));
}

// Typed text becomes a double when it is a number with an optional sign and decimal point, with
// surrounding spaces ignored: " -5 " gives -5.0. Anything else stays text exactly as typed, spaces
// kept. That includes the exponent form "1e3" and "1.2.3". Empty or blank input leaves the cell
// empty.
TEST_F(SheetTest, TypedInputBecomesNumberOrText) {
    struct Case {
        const char* typed;
        rt::Variant stored;
    };
    const Case cases[] = {{"12", 12.0},       {" -5 ", -5.0},      {"+1", 1.0},
                          {"12.5", 12.5},     {"abc", "abc"},      {" x ", " x "},
                          {"1.2.3", "1.2.3"}, {"", rt::Variant()}, {"   ", rt::Variant()},
                          {"1e3", "1e3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case types into C3, replacing the previous case's value.
        ASSERT_TRUE(sheet.UserEdit(3, 3, c.typed));
        EXPECT_EQ(sheet.Range("C3").Value(), c.stored);
        // Equality alone is not enough here; the type check makes a value with the right content
        // but the wrong Variant type fail.
        EXPECT_EQ(sheet.Range("C3").Value().Type(), c.stored.Type());
    }
}

// Row 1's colour and bold must reach Z1, the last column, but not row 2. The width set on B:D
// reaches C7, while E keeps the default width.
TEST_F(SheetTest, StylesAndWidthsApplyToTheirBlocksOnly) {
    sheet.Range("1:1").Interior().SetColor(0xD8E9EC);
    sheet.Range("1:1").Font().SetBold(true);
    sheet.Range("B:D").SetColumnWidth(13.84);
    EXPECT_EQ(sheet.Range("Z1").Interior().Color(), 0xD8E9EC);
    EXPECT_EQ(sheet.Range("A2").Interior().Color(), 0xFFFFFF);
    EXPECT_FALSE(sheet.Range("A2").Font().Bold());
    EXPECT_DOUBLE_EQ(sheet.Range("C7").ColumnWidth(), 13.84);
    EXPECT_DOUBLE_EQ(sheet.Range("E1").ColumnWidth(), owc::kDefaultColumnWidth);
    sheet.Range("A1").Borders().Item(owc::kEdgeRight).SetLineStyle(owc::kLineStyleDot);
    // The border written through Item(kEdgeRight) shows up as borders[3] in the cell's style, and
    // borders[0] stays without a line.
    EXPECT_EQ(sheet.StyleAt(1, 1).borders[3].lineStyle, owc::kLineStyleDot);
    EXPECT_EQ(sheet.StyleAt(1, 1).borders[0].lineStyle, owc::kLineStyleNone);
    // Item(3) is refused with rt::Failure.
    EXPECT_THROW(sheet.Range("A1").Borders().Item(3), rt::Failure);
    // Clearing the formats of all rows removes the bold set on row 1.
    sheet.Rows().ClearFormats();
    EXPECT_FALSE(sheet.Range("A1").Font().Bold());
}

// B2:D5 is 4 rows by 3 columns, so 12 cells. Cells(2, 3) counts from the block's top-left corner,
// so the block's row 2, column 3 is D3. EntireColumn stretches the block over all 10000 rows, and
// EntireRow keeps its 4 rows.
TEST_F(SheetTest, RangeCountsCellsRowsAndColumns) {
    owc::Range block = sheet.Range("B2:D5");
    EXPECT_EQ(block.Count(), 12);
    EXPECT_EQ(block.Rows().Count(), 4);
    EXPECT_EQ(block.Columns().Count(), 3);
    EXPECT_EQ(block.Cells(2, 3).Address(), "$D$3");
    EXPECT_EQ(block.EntireColumn().Address(), "$B$1:$D$10000");
    EXPECT_EQ(block.EntireRow().Rows().Count(), 4);
}

TEST_F(SheetTest, UsedRangeHtmlHoldsTheUsedCellsOnly) {
    // An empty sheet's used range yields empty HTML, not an empty document.
    EXPECT_EQ(sheet.UsedRange().HTMLData(), "");
    sheet.Range("B2").SetValue("a<b");
    sheet.Range("C3").SetValue(int16_t(5));
    // The used range is the smallest block holding both B2 and C3.
    owc::Range used = sheet.UsedRange();
    EXPECT_EQ(used.Address(), "$B$2:$C$3");
    std::string html = used.HTMLData();
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    // Cell text is escaped in the HTML, so "<" appears as &lt;.
    EXPECT_NE(html.find("<td>a&lt;b</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>5</td>"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

// While screen updating is off, the 48 writes reach no listener. Switching it back on delivers
// exactly one notification. atOff is read after the switch, so any notification made by the switch
// itself is not counted.
TEST_F(SheetTest, ChangesReachListenersOnlyWhileScreenUpdatingIsOn) {
    int told = 0;
    sheet.AddListener([&] { ++told; });
    book->SetScreenUpdating(false);
    int atOff = told;
    for (int i = 2; i < 50; ++i)
        sheet.Cells(i, 1).SetValue(int16_t(i));
    EXPECT_EQ(told, atOff);
    book->SetScreenUpdating(true);
    EXPECT_EQ(told, atOff + 1);
}

// With A2 selected, freezing fixes the one row above it and no column, because A is the first
// column.
TEST_F(SheetTest, FreezePanesFreezesAboveAndLeftOfTheSelection) {
    sheet.Range("A2").Select();
    book->ActiveWindow()->SetFreezePanes(true);
    EXPECT_EQ(sheet.FrozenRows(), 1);
    EXPECT_EQ(sheet.FrozenColumns(), 0);
    book->ActiveWindow()->SetFreezePanes(false);
    EXPECT_FALSE(book->ActiveWindow()->FreezePanes());
}

// Each pair lies off the sheet: row or column zero or negative, or one past kMaxRows or
// kMaxColumns. Every reader must throw rt::Failure with kInvalidCall. UserEdit and
// UserSetColumnWidth report the same inputs by returning false.
TEST_F(SheetTest, CellsOutsideTheSheetFailInsteadOfBeingRead) {
    // Filling A2:B4 first means the off-sheet checks run against a sheet with content.
    sheet.Range("A2:B4").SetValue("kept");
    const std::pair<int32_t, int32_t> outside[] = {
        {0, 1}, {1, 0}, {-1, -1}, {owc::kMaxRows + 1, 1}, {1, owc::kMaxColumns + 1}};
    for (const auto& [row, column] : outside) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        // The helper records a failure when the call returns normally. It also checks the error
        // number, which EXPECT_THROW alone cannot do.
        auto expectRefused = [](const std::function<void()>& read) {
            try {
                read();
                ADD_FAILURE() << "read outside the sheet";
            } catch (const rt::Failure& failure) {
                EXPECT_EQ(failure.Number(), rt::kInvalidCall);
            }
        };
        expectRefused([&] { sheet.ValueAt(row, column); });
        expectRefused([&] { sheet.FormulaAt(row, column); });
        expectRefused([&] { sheet.HasContent(row, column); });
        expectRefused([&] { sheet.StyleAt(row, column); });
        expectRefused([&] { sheet.SetSelection(Area{row, column, row, column}); });
        EXPECT_FALSE(sheet.UserEdit(row, column, "x"));
    }
    for (int32_t column : {-1, 0, owc::kMaxColumns + 1})
        EXPECT_FALSE(sheet.UserSetColumnWidth(column, 20));
    EXPECT_THROW(sheet.ColumnWidthAt(0), rt::Failure);
    EXPECT_THROW(sheet.ColumnWidthAt(owc::kMaxColumns + 1), rt::Failure);
}

// SortRows takes the key column as an offset counted from 0 within the block. The block has 3
// columns, so keys -1, 3 and 26 fall outside it. Blocks starting at row or column 0, or reaching
// past kMaxColumns, are refused as well. None of the refused calls moves anything, so A2 still
// holds 3. Key 0 sorts by column A, turning 3, 2, 1 into 1, 2, 3.
TEST_F(SheetTest, ASortKeyOutsideTheBlockFailsAndMovesNothing) {
    for (int i = 0; i < 3; ++i)
        sheet.Cells(i + 2, 1).SetValue(int16_t(3 - i));
    const Area block{2, 1, 4, 3};
    for (int32_t key : {-1, 3, 26}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(sheet.SortRows(block, key), rt::Failure);
    }
    EXPECT_THROW(sheet.SortRows(Area{0, 0, 4, 3}, 0), rt::Failure);
    EXPECT_THROW(sheet.SortRows(Area{2, 1, 4, owc::kMaxColumns + 1}, 0), rt::Failure);
    EXPECT_EQ(sheet.Range("A2").Value(), rt::Variant(int16_t(3)));
    sheet.SortRows(block, 0);
    EXPECT_EQ(sheet.Range("A2").Value(), rt::Variant(int16_t(1)));
}

// Text is two units a character, bold text ten units more; column C may grow to 20 units,
// column D to 2.
class HalfMeasure : public owc::ColumnMeasure {
  public:
    // "Month" in bold measures 5 × 2 + 10 = 20, and the plain "12" measures 4.
    double TextWidth(const std::string& text, const owc::Style& style) const override {
        return double(text.size()) * 2 + (style.bold ? 10 : 0);
    }
    // Column numbers count from 1 here, so 3 is C and 4 is D; every other column may grow to
    // kMaxColumnWidth.
    double FitLimit(int32_t column) const override {
        return column == 3 ? 20 : column == 4 ? 2 : owc::kMaxColumnWidth;
    }
};

// AutoFit asks the installed measure for the width of each non-empty cell and takes the widest per
// column. Column C's 24 characters measure 48 and are held to C's limit of 20. Column D's 19
// characters measure 38 and D's limit is 2, yet D keeps the default width.
TEST_F(SheetTest, FittingMeasuresWithTheInstalledMeasureWithinItsLimits) {
    HalfMeasure measure;
    sheet.SetMeasure(&measure);
    sheet.Range("1:1").Font().SetBold(true);
    sheet.Range("A1").SetValue("Month");
    sheet.Range("A2").SetValue(int16_t(12));
    sheet.Range("C2").SetValue("Anna, Bo, Cecilia, David");
    sheet.Range("D2").SetValue("Birth year and more");
    sheet.Range("A:E").AutoFit();
    EXPECT_DOUBLE_EQ(sheet.ColumnWidthAt(1), 20);  // the bold heading, not the number
    EXPECT_DOUBLE_EQ(sheet.ColumnWidthAt(2), owc::kDefaultColumnWidth) << "nothing to fit";
    EXPECT_DOUBLE_EQ(sheet.ColumnWidthAt(3), 20) << "held to its limit";
    EXPECT_DOUBLE_EQ(sheet.ColumnWidthAt(4), owc::kDefaultColumnWidth)
        << "a limit never squeezes a column below the default width";
    // Without a view the sheet estimates from character counts, as it always did.
    sheet.SetMeasure(nullptr);
    sheet.Range("A:A").AutoFit();
    // With no measure installed, the width is the character count × 1.1 + 1, and bold is not
    // counted: "Month" gives 5 × 1.1 + 1 = 6.5, more than "12" at 3.2.
    EXPECT_DOUBLE_EQ(sheet.ColumnWidthAt(1), 5 * 1.1 + 1);
}

}  // namespace
