// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmCreateNames.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <chrono>

#include "grid/cListHandler.h"
#include "grid/owc/SpreadsheetView.h"
#include "lists/cApp.h"
#include "lists/cAppFiles.h"
#include "lists/cApps.h"
#include "outlook/modOutlookCode.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Failure.h"
#include "services/modErroHandling.h"

// Start-up: the list files, the tabs and years, Outlook, the grid over fraList, and filling
// the grid from the selected tab's list.

using modErroHandling::Reported;
using modErroHandling::Step;

// Order matters: the list files must exist before subSetCaptions makes a tab per file, Outlook
// must be started before optMyCalendar_Click asks its MAPI namespace for the default calendar, and
// the grid must be built by subAddList before subFillList, which fills nothing while objList is
// unset.
void frmCreateNames::Form_Load() {
    Step step;
    Reported("Form_Load", step, [&] {
        step(10);
        objAppFiles = std::make_shared<cAppFiles>();
        step(20);
        objAppFiles->CheckFiles();
        step(30);
        subSetCaptions();
        step(40);
        int32_t inbox = outlook::olFolderInbox;
        modOutlookCode::subStartOutlook(inbox);
        step(50);
        optMyCalendar_Click();
        step(60);
        subAddList();
        step(70);
        subFillList();
    });
}

void frmCreateNames::subSetCaptions() {
    Step step;
    Reported("subSetCaptions", step, [&] {
        step(10);
        // Taking the first tab off until none remain clears the bar, so a second call does not add
        // the files' tabs twice.
        while (tbsApps->count() > 0)
            tbsApps->removeTab(0);
        step(20);
        // Tabs follow the key order of the files dictionary; fncGetCurrentList and subFillList
        // take the list at the tab's index from Items(), so tab i must stay item i.
        for (const auto& name : rt::Need(rt::Need(objAppFiles).Dic).Keys())
            tbsApps->addTab(QString::fromStdString(rt::TextOf(name)));
        step(30);
        using namespace std::chrono;
        // The date comes from the desktop clock service; the combo offers this year and the next
        // five, so a clock in 2030 gives 2030 to 2035.
        auto today = year_month_day{floor<days>(desktop::Services().clock->Now())};
        int intYear = static_cast<int>(today.year());
        cmbYear->clear();
        for (int y = intYear; y <= intYear + 5; ++y)
            cmbYear->addItem(QString::number(y));
        step(40);
        // OKButton_Click reads this text back as the year through rt::ToInteger.
        cmbYear->setEditText(QString::number(intYear));
    });
}

void frmCreateNames::subAddList() {
    Step step;
    Reported("subAddList", step, [&] {
        step(10);
        objList = std::make_shared<cListHandler>();
        step(20);
        // The grid takes fraList's designed rectangle in twips; the width goes through a call,
        // unlike the other three.
        objList->LeftPos = rt::RoundToInteger(TwipsLeft(fraList));
        objList->Top = rt::RoundToInteger(TwipsTop(fraList));
        objList->Height = rt::RoundToInteger(TwipsHeight(fraList));
        objList->Width(TwipsWidth(fraList));
        step(30);
        // NameGrid later looks for a child view by this same text.
        objList->ListName = "objApps";
        step(40);
        // Controls is dereferenced, so it must be created before this call.
        objList->AddToForm(*Controls, this);
        step(50);
        objList->AutoFitCols("A:D");
        step(60);
        objList->SetExcelVisible(true);
        step(70);
        objList->DisplayHorizontalScroll(false);
        step(80);
        subSetHeaders();
        step(90);
        objList->Visible(true);
        // Run after AddToForm, once the grid's cells view can exist.
        TakeGridIntoTabOrder();
    });
}

// Assistive tools call the grid by the list it shows.
void frmCreateNames::NameGrid() {
    // With no view of that name, the grid keeps whatever description it has.
    if (auto* view = findChild<owc::SpreadsheetView*>("objApps"))
        view->Describe(tbsApps->tabText(tbsApps->currentIndex()),
                       Translated("The entries of the list, one a row"));
}

// The grid's cells come between the tabs and Save, as they stand on the window.
void frmCreateNames::TakeGridIntoTabOrder() {
    // Without a cells view the tab order is left as Qt built it.
    auto* cells = findChild<QTableView*>("cells");
    if (!cells)
        return;
    // The two links give tabs, then cells, then Save.
    setTabOrder(tbsApps, cells);
    setTabOrder(cells, cmdSaveChanges);
}

void frmCreateNames::subSetHeaders() {
    Step step;
    Reported("subSetHeaders", step, [&] {
        step(10);
        // Edit mode is switched on around the writes and off after them, the same bracket
        // subFillList uses.
        auto& grid = rt::Need(objList);
        grid.EditMode(true);
        step(20);
        grid.SetValue("A1", rt::Variant("Month"));
        grid.SetValue("B1", rt::Variant("Day"));
        step(30);
        // blnBirthYears is set by FillRows; on the first call from subAddList it is still false,
        // so three columns are shown.
        if (blnBirthYears) {
            grid.SetValue("C1", rt::Variant("Name"));
            grid.SetValue("D1", rt::Variant("Birth year"));
            grid.SetVisibleRange("A1:d1000");
        } else {
            grid.SetValue("C1", rt::Variant("Names"));
            grid.SetVisibleRange("A1:C1000");
        }
        step(40);
        grid.EditMode(false);
    });
}

std::string frmCreateNames::SelectedCaption() const {
    // With no tab, as when no list file was found, this throws kObjectNotSet and the calling
    // Reported block deals with it.
    if (tbsApps->currentIndex() < 0)
        throw rt::Failure(rt::kObjectNotSet);
    return tbsApps->tabText(tbsApps->currentIndex()).toStdString();
}

void frmCreateNames::subFillList() {
    Step step;
    Reported("subFillList", step, [&] {
        step(10);
        desktop::Services().windows->SetBusyCursor(true);
        step(20);
        if (objList) {
            step(30);
            objList->EditMode(true);
            // Row 1 keeps its headings; the old entries in rows 2 to 1000 are blanked so a shorter
            // list leaves nothing behind.
            objList->SetValue("A2:D1000", rt::Variant(""));
            step(50);
            auto& lists = rt::Need(rt::Need(objAppFiles).Dic);
            // The caption is checked as a key, but the list itself is taken by tab index, which
            // holds while tabs and keys share one order.
            if (lists.Exists(rt::Variant(SelectedCaption()))) {
                step(60);
                auto all = lists.Items();
                auto index = static_cast<size_t>(tbsApps->currentIndex());
                if (index >= all.size())
                    throw rt::Failure(rt::kSubscriptOutOfRange);
                FillRows(rt::Need(all[index]));
                step(70);
                // Chosen only after FillRows, as only then does blnBirthYears describe this list.
                objList->SetVisibleRange(blnBirthYears ? "A1:D1000" : "A1:C1000");
                step(80);
                subSetHeaders();
                // Fitted once the headings are written and the shown columns known: each
                // heading fits too, and a long names column leaves room for the others.
                objList->AutoFitCols("A:D");
                NameGrid();
            }
            step(90);
            objList->EditMode(false);
        }
        step(100);
        desktop::Services().windows->SetBusyCursor(false);
    });
}

void frmCreateNames::FillRows(const cApps& list) {
    // Reset on each fill, so a list without birth years hides column D again.
    blnBirthYears = false;
    // The row is raised before its first write, so entry n lands in row n+1: the third entry goes
    // to A4 to D4, below the headings.
    int16_t intRow = 1;
    for (const auto& entry : rt::Need(list.Dic).Items()) {
        const cApp& app = rt::Need(entry);
        intRow = rt::RoundToInteger(intRow + 1.0);
        std::string row = rt::NumberText(intRow);
        // A name day that moves with Easter shows its mark in the Month column, so the row
        // reads back as the same line and sorts after the fixed dates.
        objList->SetValue("A" + row, app.AppEaster ? rt::Variant(std::string(1, app.AppEaster))
                                                   : rt::Variant(app.AppMonth));
        objList->SetValue("B" + row, rt::Variant(app.AppDay));
        objList->SetValue("C" + row, rt::Variant(app.Subject));
        // A birth year of 0 counts as none; one nonzero year anywhere shows the column for the
        // whole list.
        if (app.BirthYear != 0) {
            objList->SetValue("D" + row, rt::Variant(app.BirthYear));
            blnBirthYears = true;
        }
    }
}
