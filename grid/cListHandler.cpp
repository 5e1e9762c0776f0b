// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/cListHandler.h"

#include "grid/owc/CellText.h"
#include "grid/owc/Style.h"
#include "outlook/modGlobals.h"
#include "platform/desktop/Desktop.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Publisher.h"
#include "platform/runtime/Text.h"
#include "services/modErroHandling.h"

// The members the main window uses: creation and set-up, the display switches, the edit
// brackets, writing cells and reading the rows back. The other members are defined in
// grid/tools and grid/watch, which the program does not link.

using modErroHandling::Reported;
using modErroHandling::Skip;
using modErroHandling::SkippedFailure;
using modErroHandling::Step;

namespace {

// The header row in the face colour of the classic desktop's dialogs and column headers, so
// that it reads as a heading and not as a row of data.
constexpr int32_t kHeaderRowColor = owc::Rgb(236, 233, 216);

// Shown when none of the three ProgIDs that AddToForm tries can be created, just before the
// program exits with status 1.
const char* const kNoComponents =
    "Unable to start the Office Web Components!\r\n"
    "These components can be found on the Office 2000, 2002 or 2003 cds";

// The set-up makes many changes to a control that nobody sees yet; it is drawn once, after
// them, however the set-up ends.
class DrawnOnceAfter {
  public:
    // Turns screen updating off on construction and back on at destruction, so the restore happens
    // however the scope is left, including by a throw. A null sheet makes both ends do nothing.
    // Copying is deleted so the restore runs once.
    explicit DrawnOnceAfter(const std::shared_ptr<owc::Spreadsheet>& sheet) : sheet_(sheet) {
        if (sheet_)
            sheet_->SetScreenUpdating(false);
    }
    ~DrawnOnceAfter() {
        if (sheet_)
            sheet_->SetScreenUpdating(true);
    }
    DrawnOnceAfter(const DrawnOnceAfter&) = delete;
    DrawnOnceAfter& operator=(const DrawnOnceAfter&) = delete;

  private:
    std::shared_ptr<owc::Spreadsheet> sheet_;
};

}  // namespace

// releaseWatch_ is set only while a watch is running; without one, nothing is done.
cListHandler::~cListHandler() {
    // The watch's timer may outlive this instance in another holder; it must not call back
    // here.
    if (releaseWatch_)
        releaseWatch_();
}

// Calculate runs first so that the count formula reflects the current cells. With the F1 formula
// from subSetupSheet, a header plus 3 filled rows counts 4, which gives 3 data rows. The rounding
// fails with overflow outside 16 bits.
int16_t cListHandler::CountMinusOne(owc::Worksheet& sheet, const std::string& countCell) {
    sheet.Calculate();
    int32_t count = rt::ToInteger(sheet.Range(countCell).Value());
    return rt::RoundToInteger(count - 1);
}

// Only the newer object model is built; members that the two models name differently run
// on it alone, and a control of the older model fails here.
void cListHandler::RequireNewerModel() const {
    // XP is set by AddToForm from the ProgID that was created.
    if (!XP)
        throw rt::Failure(rt::kInvalidCall,
                          "The older object model of the spreadsheet control is not available");
}

// Fails for the older model, or when no control has been created yet.
owc::Spreadsheet& cListHandler::NewerModel() {
    RequireNewerModel();
    return rt::Need(ObjectList);
}

// The order of attempts is OWC10, then OWC11, both of which set XP, and then OWC.Spreadsheet,
// which clears it. With NoXP set, only the last is tried. Each attempt clears List first and
// counts only when Add neither fails nor returns null.
void cListHandler::AddToForm(grid::HostControls& frmForm, QWidget* container) {
    SkippedFailure last;
    auto add = [&](const char* progId) {
        List.reset();
        return Skip(last, 10, [&] { List = frmForm.Add(progId, ListName, container); }) &&
               List != nullptr;
    };
    // first records whether OWC10 was created; XP is then set at the end of the chain below.
    bool first = !NoXP && add("OWC10.Spreadsheet");
    if (!first) {
        if (!NoXP && add("OWC11.Spreadsheet")) {
            XP = true;
        } else if (add("OWC.Spreadsheet")) {
            XP = false;
        } else {
            // When no control can be created, the failure is flagged, the message is shown and the
            // program exits; the steps below assume a control.
            modGlobals::blnFailed = true;
            desktop::Services().messages->Show(desktop::Message{
                kNoComponents, publisher::kTitle, desktop::Buttons::OK, desktop::Icon::Critical});
            desktop::Services().exit->Exit(1);
        }
    }
    if (first)
        XP = true;
    Skip(last, 40, [&] {
        ObjectList = automation::As<owc::Spreadsheet>(rt::Need(List).object());
        CurrSheet = ObjectList->ActiveSheet();
    });
    // Made after ObjectList is set in step 40, so the set-up, the hiding and the freezing all run
    // with drawing off. Drawing comes back on when AddToForm returns or throws.
    DrawnOnceAfter drawn(ObjectList);
    Skip(last, 50, [&] { subSetupSheet(); });
    Skip(last, 60, [&] { SetExcelVisible(false); });
    Skip(last, 70, [&] { FreezePanes("A2"); });
}

// Gives the control the program's look and protection, then applies the placement remembered in
// Top, LeftPos, Height, width_ and visible_. This is how values set before AddToForm take effect.
void cListHandler::subSetupSheet() {
    auto& sheet = rt::Need(ObjectList);
    sheet.SetAllowPropertyToolbox(false);
    sheet.SetDisplayTitleBar(false);
    sheet.Range("1:1").Interior().SetColor(kHeaderRowColor);
    sheet.Range("1:1").Font().SetBold(true);
    sheet.Range("1:1999").Font().SetName("Tahoma");
    sheet.Range("1:1999").Font().SetSize(8);
    // F1 counts the filled cells of column A, header included; it is the count cell that the
    // readers pass to CountMinusOne.
    sheet.Range("f1").SetFormula("=Counta(A1:A10000)");
    if (XP) {
        sheet.SetDisplayWorkbookTabs(false);
        sheet.ActiveWindow()->EnableResize = false;
    }
    // The order matters: the whole data area is unlocked first, and only the header row is locked
    // again. Once protection is enabled, only the header is guarded.
    sheet.Range("A1:F1000").SetLocked(false);
    sheet.Range("A1:F1").SetLocked(true);
    CurrSheet = sheet.ActiveSheet();
    owc::SheetProtection& protection = CurrSheet->Protection();
    protection.AllowDeletingColumns = false;
    protection.AllowInsertingColumns = false;
    protection.AllowInsertingRows = false;
    protection.AllowFiltering = true;
    // An older-model control fails here, after the first protection settings and before protection
    // is enabled.
    RequireNewerModel();
    protection.AllowFormattingColumns = true;
    protection.AllowFormattingRows = true;
    protection.AllowSorting = true;
    protection.Enabled = true;
    auto& control = rt::Need(List);
    control.Top(Top);
    control.Left(LeftPos);
    control.Height(Height);
    control.Width(width_);
    control.Visible(visible_);
}

// Stored even while there is no control, so that subSetupSheet applies it later.
void cListHandler::Visible(bool v) {
    if (List)
        List->Visible(v);
    visible_ = v;
}

// The rounding happens before anything is stored, so a value outside 16 bits fails and leaves
// width_ unchanged. Width(7000.4) stores 7000. The width reaches the control only once ObjectList
// exists; before that, it waits for subSetupSheet.
void cListHandler::Width(double w) {
    int16_t width = rt::RoundToInteger(w);
    if (ObjectList)
        rt::Need(List).Width(width);
    width_ = width;
}

// EditMode(true) stops drawing and lifts the sheet protection, so that the program's own writes
// and sorts go through. EditMode(false) restores both. The watch is paused only when events are
// enabled and a running watch has registered pauseWatch_.
void cListHandler::EditMode(bool v) {
    rt::Need(ObjectList).SetScreenUpdating(!v);
    rt::Need(CurrSheet).Protection().Enabled = !v;
    if (eventsEnabled_ && pauseWatch_)
        pauseWatch_(v);
}

void cListHandler::SetExcelVisible(bool ExcelVisible) {
    rt::Need(ObjectList).SetDisplayToolbar(ExcelVisible);
    ColHeaders(ExcelVisible);
    RowHeaders(ExcelVisible);
    SetScrollBars(true, true, ExcelVisible);
}

void cListHandler::ColHeaders(bool Display) {
    NewerModel().SetDisplayColumnHeadings(Display);
}

void cListHandler::RowHeaders(bool Display) {
    NewerModel().SetDisplayRowHeadings(Display);
}

void cListHandler::SetScrollBars(bool horizontal, bool vertical, bool display) {
    auto& window = rt::Need(NewerModel().ActiveWindow());
    if (horizontal)
        window.SetDisplayHorizontalScrollBar(display);
    if (vertical)
        window.SetDisplayVerticalScrollBar(display);
}

void cListHandler::DisplayHorizontalScroll(bool DisplayScroll) {
    SetScrollBars(true, false, DisplayScroll);
}

// Panes are unfrozen first, then the address is selected and frozen at the selection. "A1" has
// nothing above or to its left to freeze, so it stays unfrozen. AddToForm passes "A2" to keep the
// header row fixed.
void cListHandler::FreezePanes(const std::string& Address) {
    auto& window = rt::Need(NewerModel().ActiveWindow());
    window.SetFreezePanes(false);
    ObjectList->Range(Address).Select();
    if (Address != "A1")
        window.SetFreezePanes(true);
}

void cListHandler::SetVisibleRange(const std::string& Address) {
    Step step;
    // step records the point reached, for Reported to use if the body fails.
    Reported("SetVisibleRange", step, [&] {
        step(10);
        // Protection of the active sheet is switched off before the viewable range is set.
        rt::Need(rt::Need(ObjectList).ActiveSheet()).Protection().Enabled = false;
        step(20);
        ObjectList->SetViewableRange(Address);
    });
}

void cListHandler::SetValue(const std::string& Address, const rt::Variant& Value) {
    Step step;
    Reported("cListHandler.SetValue", step, [&] {
        step(10, "Setting value of cells: " + Address + " to a value of type " + Value.TypeName());
        step(20);
        owc::Range range = rt::Need(ObjectList).Range(Address);
        // A string that is empty after trimming spaces clears the cells instead of being written,
        // so "   " leaves them empty.
        if (Value.IsString() && rt::TrimSpaces(Value.AsString()).empty())
            range.ClearContents();
        else
            range.SetValue(Value);
    });
}

// Returns the empty one-dimensional array, whose UBound is -1, when the count gives no data rows.
// Otherwise it sorts and returns the data rows as texts.
TextArray cListHandler::fncGetRangeArray(const std::string& strCountCellRef,
                                         const std::string& strColDef) {
    Step step;
    return Reported("fncGetRangeArray", step, [&] {
        step(10, "Entering fncGetRangeArray");
        step(20);
        int16_t n = CountMinusOne(rt::Need(CurrSheet), strCountCellRef);
        step(30);
        if (n <= 0)
            return TextArray();
        step(40);
        EditMode(true);
        // The sort is wrapped in EditMode so that the protected sheet accepts it. It covers rows 2
        // to 1000 up to column strColDef.
        CurrSheet->Range("a2:" + strColDef + "1000").Sort();
        EditMode(false);
        step(50);
        // With strColDef "C" and a count of 4, n is 3 and the range is a2:C4: 3 rows by 3 columns.
        owc::Range range = CurrSheet->Range("a2:" + strColDef + rt::NumberText(n + 1));
        step(60);
        TextArray rows(range.Rows().Count(), range.Columns().Count());
        step(70);
        // The array is indexed from 0, while the range's Cells are indexed from 1.
        for (int32_t i = 0; i <= rows.UBound(1); ++i)
            for (int32_t j = 0; j <= rows.UBound(2); ++j)
                rows(i, j) = fncCellText(range.Cells(i + 1, j + 1).Value());
        return rows;
    });
}

void cListHandler::AutoFitCols(const std::string& Address) {
    NewerModel().Range(Address).EntireColumn().AutoFit();
}

// A text starting with '-' or '+' gets a leading apostrophe, so that "-5" becomes "'-5". Empty
// text is returned unchanged.
std::string cListHandler::fncCellText(const rt::Variant& varValue) {
    std::string text = owc::CellText(varValue);
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.insert(0, "'");
    return text;
}
