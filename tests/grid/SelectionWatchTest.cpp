// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "grid/watch/frmTimer.h"
#include "tests/grid/GridFixture.h"

namespace {

// Every SelectionChange address is recorded, and enabling events starts the timer form that
// watches the selection.
class WatchTest : public gridtest::GridTest {
  protected:
    void SetUp() override {
        GridTest::SetUp();
        MakeGrid();
        list->SelectionChange = [this](const std::string& address) { events.push_back(address); };
        list->RaiseEventsEnabled(true);
    }
    // What the user does: select a block in the control.
    void UserSelects(const char* address) { Sheet().Range(address).Select(); }
    // Ticking by hand stands in for the timer firing, so each test decides when the selection is
    // checked.
    void Tick() { list->TimerForm()->Tick(); }

    std::vector<std::string> events;
};

// The 500 ms timer pauses inside an edit bracket and resumes after it; turning events off releases
// the timer form.
TEST_F(WatchTest, StartsATimerOfHalfASecond) {
    ASSERT_NE(list->TimerForm(), nullptr);
    EXPECT_TRUE(list->TimerForm()->TimerEnabled());
    EXPECT_EQ(list->TimerForm()->TimerInterval(), 500);
    list->EditMode(true);
    EXPECT_FALSE(list->TimerForm()->TimerEnabled());
    list->EditMode(false);
    EXPECT_TRUE(list->TimerForm()->TimerEnabled());
    list->RaiseEventsEnabled(false);
    EXPECT_EQ(list->TimerForm(), nullptr);
}

// A selection in the header row is moved to row 2 of the same column and recorded as "$C$2", with
// no event.
TEST_F(WatchTest, HeaderRowMovesToRowTwoWithoutEvent) {
    UserSelects("C1");
    Tick();
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("C2"));
    EXPECT_EQ(list->SelectedCell, "$C$2");
    EXPECT_EQ(list->Row, 2);
    EXPECT_EQ(list->Column, 3);
    EXPECT_TRUE(events.empty());
}

// A block is reported once by its top-left cell; a repeat tick, or selecting that same cell alone,
// raises nothing more.
TEST_F(WatchTest, ReportsNewSelectionsOnceByTheirTopLeftCell) {
    UserSelects("B3:D7");
    Tick();
    Tick();
    UserSelects("B3");  // the same cell again
    Tick();
    UserSelects("E9");
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"$B$3", "$E$9"}));
}

// Selecting a check-mark cell flips it once even over two ticks, raises no event and keeps the
// selection, while another cell still raises its event.
TEST_F(WatchTest, CheckMarkColumnFlipsOnceThenOtherCellsRaiseEvents) {
    list->SetCheckedColumn("B2:B1000");
    EXPECT_EQ(Sheet().Range("B5").Font().Name(), "Wingdings");
    list->SelectionChange = [this](const std::string& address) { events.push_back(address); };
    UserSelects("B5");
    Tick();
    Tick();
    EXPECT_FALSE(list->GetChecked("B5"));
    EXPECT_EQ(Sheet().Selection(), owc::ParseAddress("B5"));
    EXPECT_TRUE(events.empty());
    UserSelects("C5");
    Tick();
    EXPECT_EQ(events, std::vector<std::string>{"$C$5"});
    EXPECT_TRUE(Sheet().Protection().Enabled);
}

// With only the header row viewable, a selection below it records nothing.
TEST_F(WatchTest, SingleRowViewableRangeGivesNothing) {
    list->EditMode(true);
    list->SetVisibleRange("A1:D1");
    list->EditMode(false);
    UserSelects("C4");
    Tick();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->SelectedCell, "");
}

// Enabling again replaces the timer form, and the old form's ticks no longer reach the list.
TEST_F(WatchTest, OnlyTheNewerTimerReachesTheClass) {
    std::shared_ptr<frmTimer> older = list->TimerForm();
    list->RaiseEventsEnabled(true);
    ASSERT_NE(list->TimerForm(), older);
    UserSelects("D4");
    older->Tick();
    EXPECT_TRUE(events.empty());
    Tick();
    EXPECT_EQ(events, std::vector<std::string>{"$D$4"});
}

// frmTimer swallows a failure from its callback, so each tick still runs it; both ticks count.
TEST_F(WatchTest, AFailingTickIsSkipped) {
    int ticks = 0;
    frmTimer timer;
    timer.Timer = [&] {
        ++ticks;
        throw rt::Failure(rt::kObjectNotSet);
    };
    EXPECT_NO_THROW(timer.Tick());
    EXPECT_NO_THROW(timer.Tick());
    EXPECT_EQ(ticks, 2);
}

// A handler may turn events off during its own tick, and the timer form is released without
// failing.
TEST_F(WatchTest, AHandlerMayStopTheWatchInsideItsOwnTick) {
    list->SelectionChange = [this](const std::string&) { list->RaiseEventsEnabled(false); };
    UserSelects("D4");
    Tick();
    EXPECT_EQ(list->TimerForm(), nullptr);
}

}  // namespace
