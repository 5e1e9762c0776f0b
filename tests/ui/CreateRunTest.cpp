// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <functional>
#include <map>

#include "tests/ui/WindowFixture.h"

// The create run and Save: what OK writes, how the grid is read back, and the ways a run ends.

namespace {

namespace fs = std::filesystem;
using testsupport::EndStatus;
using windowtest::WindowTest;

TEST_F(WindowTest, OkWritesEveryEntryForTheChosenYearAndEnds) {
    WriteList("Names", {"1.2\tAnna\t", "2.3\tBert\t", "3.4\tCarl\t", "4.5\tDora\t"});
    std::string before = testsupport::ReadBytes(ListFile("Names"));
    LoadOrFail();
    window->cmbYear->setEditText("2007");
    std::vector<int> widths;
    // The fill's width in twips is recorded at each ProcessEvents call of the run and once more
    // when the closing message shows. That gives five widths: 15 before any entry, then steps of
    // about a quarter of the final 8926 as each of the four entries is done.
    desktop.windows->onProcessEvents = [&] {
        widths.push_back(frmCreateNames::TwipsWidth(window->picForeGround));
    };
    desktop.messages->onShow = [&](const desktop::Message&) {
        widths.push_back(frmCreateNames::TwipsWidth(window->picForeGround));
    };
    auto status = Click(window->OKButton);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(widths, (std::vector<int>{15, 2232, 4464, 6695, 8926}));
    ASSERT_EQ(desktop.messages->shown.size(), 1u);
    EXPECT_EQ(desktop.messages->shown[0].text, "Name Days sucessfully created!");
    EXPECT_EQ(desktop.messages->shown[0].title, "Outlook Velmora");
    // Appointments() sorts by date, so index 0 is the earliest entry (January 2) and index 3 the
    // latest (April 5).
    auto written = Appointments();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].summary, "Anna");
    EXPECT_EQ(written[0].date, "20070102");
    EXPECT_EQ(written[3].summary, "Dora");
    EXPECT_EQ(written[3].date, "20070405");
    // OK only reads the grid, so the list file keeps its exact bytes.
    EXPECT_EQ(testsupport::ReadBytes(ListFile("Names")), before) << "OK does not save the list";
}

TEST_F(WindowTest, AnEmptyGridWritesNothingButStillSucceeds) {
    // A list file with no lines at all.
    WriteList("Empty", {});
    LoadOrFail();
    EXPECT_EQ(Click(window->OKButton), 0);
    EXPECT_TRUE(Appointments().empty());
    EXPECT_EQ(LastMessage(), "Name Days sucessfully created!");
}

TEST_F(WindowTest, RowsTypedOutOfOrderAreWrittenSorted) {
    WriteList("Names", {"1.2\tAnna\t"});
    std::string before = testsupport::ReadBytes(ListFile("Names"));
    LoadOrFail();
    // Rows 3 and 4 go below the loaded row 2 with 12.24 ahead of 3.1, so the sort has something to
    // do; TypeRow stores month and day as numbers, not text.
    TypeRow(3, 12, 24, "Eva");
    TypeRow(4, 3, 1, "Bo");
    std::vector<std::string> order;
    // Each summary is recorded the first time it shows up in the store. The vector therefore holds
    // the order in which the appointments were written, which the set from Summaries() cannot
    // give.
    desktop.windows->onProcessEvents = [&] {
        auto now = Summaries();
        for (const auto& name : now)
            if (std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
    };
    // When the closing message shows, the grid rows themselves are already in date order.
    desktop.messages->onShow = [&](const desktop::Message&) {
        EXPECT_EQ(Cell("C2") + "," + Cell("C3") + "," + Cell("C4"), "Anna,Bo,Eva");
    };
    EXPECT_EQ(Click(window->OKButton), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"Anna", "Bo", "Eva"}));
    // The sort stays in the grid; OK does not write the list file.
    EXPECT_EQ(testsupport::ReadBytes(ListFile("Names")), before);
}

TEST_F(WindowTest, SaveWritesTheSortedListAndTheTabShowsItAgain) {
    struct Case {
        const char* name;
        const char* typed;
        std::string fileLine;  // the bytes of the typed row in the saved file
    };
    // In the first case the expected file line holds different bytes from those typed, and in the
    // second the typed bytes themselves, as the case names say.
    const Case cases[] = {
        {"fits the ANSI code page", "\xC3\x85sa", "2.1\t\xC5sa\t0\r\n"},
        {"needs UTF-8", "\xC5\x81ucja", "2.1\t\xC5\x81ucja\t0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program folder is emptied so that no list file saved in the previous case is read
        // again.
        fs::remove_all(desktop.paths->program);
        fs::create_directories(desktop.paths->program);
        WriteList("A", {"5.5\tEmil\t"});
        WriteList("B", {"1.1\tOlof\t"});
        LoadOrFail();
        // Date 2.1 sorts before 5.5, so the typed row becomes the file's first line.
        TypeRow(3, 2, 1, c.typed);
        EXPECT_FALSE(Click(window->cmdSaveChanges));
        // Save writes CRLF line ends and 0 for a blank birth year.
        EXPECT_EQ(testsupport::ReadBytes(ListFile("A")), c.fileLine + "5.5\tEmil\t0\r\n");
        EXPECT_EQ(Cell("C2") + "," + Cell("C3"), std::string(c.typed) + ",Emil");
        // Moving to tab 1 and back to tab 0 shows list A again, re-read after the save.
        window->tbsApps->setCurrentIndex(1);
        EXPECT_EQ(Cell("C2"), "Olof");
        window->tbsApps->setCurrentIndex(0);
        EXPECT_EQ(Cell("C2") + "," + Cell("C3"), std::string(c.typed) + ",Emil");
        EXPECT_TRUE(desktop.messages->shown.empty()) << LastMessage();
        // The window is destroyed and shared state reset, so the next case's LoadOrFail starts
        // from nothing.
        window.reset();
        modGlobals::ResetProgramState();
    }
}

TEST_F(WindowTest, NameDaysThatMoveWithEasterShowTheirMarkSaveBackAndFallOnTheirDay) {
    WriteList("Moving",
              {"O.-7\tFlorin\t", "12.24\tEva\t", "E.1\tOster\t", "O.56\tAgis\t", "1.2\tAnna\t"});
    LoadOrFail();
    EXPECT_EQ(Cell("A2") + "." + Cell("B2") + " " + Cell("C2"), "O.-7 Florin");
    EXPECT_EQ(Cell("A4") + "." + Cell("B4") + " " + Cell("C4"), "E.1 Oster");
    // Save sorts the rows: the fixed dates, then those counted from Easter, each as it was.
    EXPECT_FALSE(Click(window->cmdSaveChanges));
    // Rows with a numeric month come first, then those marked E, then those marked O, with -7
    // ahead of 56. A blank birth year becomes 0.
    EXPECT_EQ(testsupport::ReadBytes(ListFile("Moving")),
              "1.2\tAnna\t0\r\n12.24\tEva\t0\r\nE.1\tOster\t0\r\nO.-7\tFlorin\t0\r\n"
              "O.56\tAgis\t0\r\n");
    EXPECT_TRUE(desktop.messages->shown.empty()) << LastMessage();
    window->cmbYear->setEditText("2026");
    EXPECT_EQ(Click(window->OKButton), 0) << LastMessage();
    // Keying by summary compares all five entries whatever order their dates sort in.
    std::map<std::string, std::string> days;
    for (const auto& written : Appointments())
        days[written.summary] = written.date;
    // In 2026, E.1 lands on 20260406, one day after Florin's 20260405. The two O rows are 63 days
    // apart (April 5 to June 7), matching their offsets of -7 and 56.
    EXPECT_EQ(days, (std::map<std::string, std::string>{{"Anna", "20260102"},
                                                        {"Eva", "20261224"},
                                                        {"Oster", "20260406"},
                                                        {"Florin", "20260405"},
                                                        {"Agis", "20260607"}}));
}

// The grid hands out -1 as '-1; a list line with a negative number read into the grid, then
// saved, ended the program with Type mismatch instead of saving the same line.
TEST_F(WindowTest, NegativeDatesAndBirthYearsSaveBackAsTheyWere) {
    // "-1.+2" reads as month -1 and day 2, and the plus sign is not written back; the birth year
    // -5 is kept.
    WriteList("Odd", {"3.-1\tBefore\t-5", "-1.+2\tEarlier\t"});
    LoadOrFail();
    EXPECT_FALSE(Click(window->cmdSaveChanges));
    // Month -1 sorts ahead of month 3.
    EXPECT_EQ(testsupport::ReadBytes(ListFile("Odd")), "-1.2\tEarlier\t0\r\n3.-1\tBefore\t-5\r\n");
    EXPECT_TRUE(desktop.messages->shown.empty()) << LastMessage();
}

TEST_F(WindowTest, AListWithLinuxLineEndsIsShownSavedWithCrLfAndWritten) {
    // Lines end in LF alone; loading keeps the file's order, which is why Carl is shown first.
    std::ofstream(ListFile("Linux"), std::ios::binary) << "3.4\tCarl\t\n1.2\tAnna\t\n";
    LoadOrFail();
    EXPECT_EQ(Cell("C2") + "," + Cell("C3"), "Carl,Anna");
    EXPECT_FALSE(Click(window->cmdSaveChanges));
    // Save sorts the rows and rewrites every line end as CRLF.
    EXPECT_EQ(testsupport::ReadBytes(ListFile("Linux")), "1.2\tAnna\t0\r\n3.4\tCarl\t0\r\n");
    window->cmbYear->setEditText("2007");
    EXPECT_EQ(Click(window->OKButton), 0);
    EXPECT_EQ(LastMessage(), "Name Days sucessfully created!");
    auto written = Appointments();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].summary + " " + written[0].date, "Anna 20070102");
    EXPECT_EQ(written[1].summary + " " + written[1].date, "Carl 20070304");
}

TEST_F(WindowTest, AYearThatIsNoSixteenBitNumberFailsTheRun) {
    // The cases are a word, 40000 (above the 32767 an int16 holds) and an empty field. Each ends
    // the program with status 1 and an error that names OKButton_Click, and no appointment is
    // written. State is reset per case because the previous case ended the program.
    for (const char* year : {"next year", "40000", ""}) {
        SCOPED_TRACE(year);
        desktop.messages->shown.clear();
        modGlobals::ResetProgramState();
        WriteList("Names", {"1.2\tAnna\t"});
        LoadOrFail();
        window->cmbYear->setEditText(year);
        EXPECT_EQ(Click(window->OKButton), 1);
        EXPECT_NE(LastMessage().find("Sub routine : OKButton_Click"), std::string::npos)
            << LastMessage();
        EXPECT_TRUE(Appointments().empty());
    }
}

TEST_F(WindowTest, AFractionalYearIsRoundedLikeEveryNumber) {
    WriteList("Names", {"1.2\tAnna\t"});
    LoadOrFail();
    // The spaces around the number are accepted. The result is 2008 rather than 2009, so this half
    // is not rounded up.
    window->cmbYear->setEditText(" 2008.5 ");
    EXPECT_EQ(Click(window->OKButton), 0);
    ASSERT_EQ(Appointments().size(), 1u);
    EXPECT_EQ(Appointments()[0].date, "20080102");
}

TEST_F(WindowTest, CancelDuringARunEndsItWithTheEntriesSoFar) {
    WriteList("Names", {"1.2\tAnna\t", "2.3\tBert\t", "3.4\tCarl\t"});
    LoadOrFail();
    bool okEnabledDuringRun = true;
    // Cancel is clicked from inside the first ProcessEvents of the run. The run stops with Anna
    // alone written, with status 0 and no closing message. OK is found disabled at that moment, so
    // it cannot start a second run.
    desktop.windows->onProcessEvents = [&] {
        okEnabledDuringRun = window->OKButton->isEnabled();
        window->CancelButton->click();
    };
    EXPECT_EQ(Click(window->OKButton), 0);
    EXPECT_FALSE(okEnabledDuringRun) << "a second run must not start inside the first";
    EXPECT_EQ(Summaries(), (std::set<std::string>{"Anna"}));
    EXPECT_TRUE(desktop.messages->shown.empty());
}

TEST_F(WindowTest, CancelEscapeAndClosingEndAtOnceWithNothingWritten) {
    // These are three ways to leave before any run. Each ends the program with status 0 and writes
    // nothing. The window is shown and made active first so that the Escape key and close reach
    // it.
    const std::vector<std::pair<const char*, std::function<void(frmCreateNames&)>>> ways = {
        {"Cancel", [](frmCreateNames& w) { w.CancelButton->click(); }},
        {"Escape", [](frmCreateNames& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close", [](frmCreateNames& w) { w.close(); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        modGlobals::ResetProgramState();
        WriteList("Names", {"1.2\tAnna\t"});
        LoadOrFail();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(EndStatus([&] { act(*window); }), 0);
        EXPECT_TRUE(Appointments().empty());
        EXPECT_TRUE(desktop.messages->shown.empty());
    }
}

TEST_F(WindowTest, EnterStartsTheRunFromTheYearAndTheButtons) {
    struct Case {
        const char* name;
        std::function<QWidget*(frmCreateNames&)> focus;
        const char* year;
    };
    // The year-field case types 2009 to show that the typed year is used and not the one the
    // window loads with.
    const Case cases[] = {
        {"window", [](frmCreateNames& w) { return static_cast<QWidget*>(&w); }, "2005"},
        {"year typed", [](frmCreateNames& w) { return w.cmbYear->lineEdit(); }, "2009"},
        {"option button", [](frmCreateNames& w) { return w.optMyCalendar; }, "2005"},
        {"tabs", [](frmCreateNames& w) { return w.tbsApps; }, "2005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modGlobals::ResetProgramState();
        // The store is emptied so each case finds exactly the one appointment it made.
        fs::remove_all(store);
        WriteList("Names", {"1.2\tAnna\t"});
        LoadOrFail();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->cmbYear->setEditText(c.year);
        QWidget* target = c.focus(*window);
        target->setFocus();
        EXPECT_EQ(EndStatus([&] { QTest::keyClick(target, Qt::Key_Return); }), 0);
        auto written = Appointments();
        ASSERT_EQ(written.size(), 1u);
        // The single entry 1.2 becomes January 2 of the case's year.
        EXPECT_EQ(written[0].date, std::string(c.year) + "0102");
    }
}

// A mnemonic presses its button at once and lets it go (the click) a moment later, on a
// timer; pressing is what the key does, the clicks themselves are tested above.
TEST_F(WindowTest, AcceleratorsPressTheirButtons) {
    WriteList("Names", {"1.2\tAnna\t"});
    LoadOrFail();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const std::pair<Qt::Key, QPushButton*> keys[] = {
        {Qt::Key_S, window->cmdSaveChanges},
        {Qt::Key_O, window->OKButton},
        {Qt::Key_C, window->CancelButton},
    };
    for (const auto& [key, button] : keys) {
        SCOPED_TRACE(button->objectName().toStdString());
        std::map<QPushButton*, int> presses;
        // Each round counts presses on all three buttons, so a key that also pressed some other
        // button fails the map comparison.
        std::vector<QMetaObject::Connection> watches;
        for (const auto& other : keys)
            watches.push_back(QObject::connect(other.second, &QPushButton::pressed,
                                               [&presses, b = other.second] { ++presses[b]; }));
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        EXPECT_EQ(presses, (std::map<QPushButton*, int>{{button, 1}}));
        for (const auto& watch : watches)
            QObject::disconnect(watch);
        // The pressed button is let up by hand. The empty store checked after the loop shows that
        // OK's run never started.
        button->setDown(false);
    }
    EXPECT_TRUE(Appointments().empty());
}

}  // namespace
