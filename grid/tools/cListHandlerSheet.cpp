// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/cListHandler.h"

#include "platform/runtime/Failure.h"
#include "services/modErroHandling.h"
#include "services/modFileHandling.h"
#include "services/printing/Printing.h"

// The members that act on the grid as a whole beyond what the main window needs: the
// direction after Return, the vertical scroll bar, the filter, clearing and printing.

using modErroHandling::Reported;
using modErroHandling::Step;

// The argument is ignored; every call switches move-after-return on and sets the direction to the
// right.
void cListHandler::MoveRight(bool) {
    Step step;
    Reported("MoveRight", step, [&] {
        step(10);
        rt::Need(ObjectList).SetMoveAfterReturn(true);
        step(20);
        NewerModel().SetMoveAfterReturnDirection(owc::kDirectionRight);
    });
}

void cListHandler::DisplayVerticalScroll(bool DisplayScroll) {
    SetScrollBars(false, true, DisplayScroll);
}

void cListHandler::AutoFilter(bool Visible) {
    auto& sheet = rt::Need(CurrSheet);
    sheet.EnableAutoFilter(Visible);
    // The filter flag is set before the used block gets its filter; on an empty sheet that block
    // is A1 alone.
    sheet.UsedRange().AutoFilter();
}

void cListHandler::ClearAll() {
    Step step;
    Reported("ClearAll", step, [&] {
        step(10);
        EditMode(true);
        step(20);
        auto& sheet = rt::Need(CurrSheet);
        // Columns and rows are each cleared, cleared of contents and cleared of formats.
        // Afterwards every row is given 8-point Tahoma, and the selection goes back to A1 with
        // grid lines shown.
        for (owc::Range whole : {sheet.Columns(), sheet.Rows()}) {
            whole.Clear();
            whole.ClearContents();
            whole.ClearFormats();
        }
        step(30);
        sheet.Rows().Font().SetSize(8);
        sheet.Rows().Font().SetName("Tahoma");
        step(40);
        rt::Need(ObjectList).Range("a1").Select();
        ObjectList->SetDisplayGridlines(true);
        step(50);
        EditMode(false);
    });
}

void cListHandler::PrintSheet(const std::shared_ptr<WebBrowser>& objIE) {
    Step step;
    Reported("PrintSheet", step, [&] {
        step(10);
        std::string html = rt::Need(CurrSheet).UsedRange().HTMLData();
        // An empty used block yields no HTML, and then nothing is printed. Otherwise the HTML is
        // saved as OWCPrint.htm and printed through the browser when one is given, else through
        // subPrintFile.
        if (html.empty())
            return;
        step(20);
        std::string name = "OWCPrint.htm";
        std::string path = modFileHandling::fncSaveTextFile(name, html, true);
        step(30);
        if (objIE) {
            objIE->Navigate2(path);
            step(40);
            objIE->execCommand("print");
        } else {
            modFileHandling::subPrintFile(path);
        }
    });
}
