// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "lists/cApp.h"
#include "outlook/modOutlookCode.h"
#include "outlook/pimstore/StoreFolders.h"
#include "outlook/pimstore/StoreSource.h"
#include "platform/runtime/Publisher.h"
#include "services/modErroHandling.h"
#include "tests/support/FakeOutlook.h"
#include "tests/support/ProgramTest.h"

namespace {

using testsupport::EndStatus;

struct LineCase {
    const char* line;
    bool accepted;
    int16_t month, day;
    const char* subject;
    int16_t birthYear;
};

class EntryLine : public testsupport::ProgramTest {};

TEST_F(EntryLine, ReadsWellShapedLinesAndPassesOverOthers) {
    // A line needs exactly three tab-separated fields. Spaces around the numbers are ignored, the
    // subject keeps its spaces, a birth year that is not a number gives 0, and "1965.0" gives
    // 1965. Rejected lines leave every field at zero.
    const LineCase cases[] = {
        {"12.24\tAnna Eva\t", true, 12, 24, "Anna Eva", 0},
        {"3.7\tJohn Smith\t1965", true, 3, 7, "John Smith", 1965},
        {"3.7\tJohn\tabc", true, 3, 7, "John", 0},
        {"3.7\t\t0", true, 3, 7, "", 0},
        {"13.40\tX\t0", true, 13, 40, "X", 0},
        {" 7. 8 \t Anna , Eva \t 1965 ", true, 7, 8, " Anna , Eva ", 1965},
        {"7.8\tA\t1965.0", true, 7, 8, "A", 1965},
        {"2.5.5\tA\t0", false, 0, 0, "", 0},
        {"12/24\tAnna\t0", false, 0, 0, "", 0},
        {"12.24\tAnna", false, 0, 0, "", 0},
        {"12.24\tAnna\t0\textra", false, 0, 0, "", 0},
        {"", false, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        cApp entry;
        entry.FromString(c.line);
        EXPECT_EQ(entry.Valid, c.accepted);
        EXPECT_EQ(entry.AppMonth, c.month);
        EXPECT_EQ(entry.AppDay, c.day);
        EXPECT_EQ(entry.Subject, c.subject);
        EXPECT_EQ(entry.BirthYear, c.birthYear);
        // The action text is set before the line is split, so it names the line even when the line
        // is rejected.
        EXPECT_EQ(modErroHandling::strAction, std::string("Splitting the text row ") + c.line);
    }
    EXPECT_TRUE(desktop.messages->shown.empty());
}

TEST_F(EntryLine, ALineOfTheWrongShapeLeavesAnEntryAsItWas) {
    cApp entry;
    entry.FromString("5.6\tKeep\t1990");
    // A line with two fields is passed over without clearing anything, so the entry stays valid
    // with its earlier values.
    entry.FromString("1.2\tother");
    EXPECT_EQ(entry.ToString(), "5.6\tKeep\t1990");
    EXPECT_TRUE(entry.Valid);
}

TEST_F(EntryLine, NumbersThatDoNotConvertEndTheProgramThroughTheReport) {
    struct Bad {
        const char* line;
        const char* failure;
        int line_no;
    };
    // The report gives 30 for a failed month, 40 for a failed day and 60 for a failed birth year.
    // 40000 and 99999 are beyond the 16-bit maximum of 32767, so they report Overflow rather than
    // Type mismatch.
    const Bad cases[] = {
        {"x.5\tA\t0", "Type mismatch\r\n#13", 30},
        {"5.\tA\t0", "Type mismatch\r\n#13", 40},
        {"40000.1\tA\t0", "Overflow\r\n#6", 30},
        {"1.1\tA\t99999", "Overflow\r\n#6", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        desktop.messages->shown.clear();
        // The report is answered No, after which the program is expected to end with status 1.
        desktop.messages->answers = {desktop::Answer::No};
        cApp entry;
        EXPECT_EQ(EndStatus([&] { entry.FromString(c.line); }), 1);
        EXPECT_FALSE(entry.Valid);
        ASSERT_EQ(desktop.messages->shown.size(), 1u);
        const std::string& text = desktop.messages->shown[0].text;
        EXPECT_NE(text.find(std::string("Splitting the text row ") + c.line), std::string::npos);
        EXPECT_NE(text.find(c.failure), std::string::npos) << text;
        EXPECT_NE(text.find("Sub routine : cApp.FromString \r\nError on line: " +
                            std::to_string(c.line_no)),
                  std::string::npos)
            << text;
    }
}

TEST_F(EntryLine, ADateFieldCountedFromEasterIsAnEntry) {
    struct Case {
        const char* line;
        char mark;
        int16_t day;
        const char* written;
    };
    // Only an upper-case O or E marks an Easter date. The month is stored as 0 and the day holds
    // the offset. Spaces are dropped on writing, and an empty birth year is written back as 0.
    const Case cases[] = {
        {"O.-7\tFlorin\t0", 'O', -7, "O.-7\tFlorin\t0"},
        {"O.56\tΑγαμέμνων\t", 'O', 56, "O.56\tΑγαμέμνων\t0"},
        {"E.0\tPascal\t0", 'E', 0, "E.0\tPascal\t0"},
        {" E . 49 \tPentecost\t0", 'E', 49, "E.49\tPentecost\t0"},
        {"O.1\tSomeone\t1990", 'O', 1, "O.1\tSomeone\t1990"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        cApp entry;
        entry.FromString(c.line);
        EXPECT_TRUE(entry.Valid);
        EXPECT_EQ(entry.AppEaster, c.mark);
        EXPECT_EQ(entry.AppMonth, 0);
        EXPECT_EQ(entry.AppDay, c.day);
        EXPECT_EQ(entry.ToString(), c.written);
    }
    // A fixed date read into the same entry is a fixed date again.
    cApp entry;
    // Reading a fixed date into the same entry must clear the Easter mark, or the entry would
    // still move with Easter.
    entry.FromString("O.5\tZoe\t0");
    entry.FromString("5.5\tZoe\t0");
    EXPECT_EQ(entry.AppEaster, 0);
    EXPECT_EQ(entry.ToString(), "5.5\tZoe\t0");
    EXPECT_TRUE(desktop.messages->shown.empty());
}

TEST_F(EntryLine, EasterMarksOtherThanOAndEStillEndTheProgram) {
    struct Bad {
        const char* line;
        const char* failure;
        int line_no;
    };
    // The mark is read where a month would be, so a bad mark fails with the month's report. A bad
    // or too-large offset fails with the day's report.
    const Bad cases[] = {
        {"o.5\tA\t0", "Type mismatch\r\n#13", 30}, {"OE.5\tA\t0", "Type mismatch\r\n#13", 30},
        {"O.x\tA\t0", "Type mismatch\r\n#13", 40}, {"O.\tA\t0", "Type mismatch\r\n#13", 40},
        {"E.40000\tA\t0", "Overflow\r\n#6", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        desktop.messages->shown.clear();
        desktop.messages->answers = {desktop::Answer::No};
        cApp entry;
        EXPECT_EQ(EndStatus([&] { entry.FromString(c.line); }), 1);
        EXPECT_FALSE(entry.Valid);
        ASSERT_EQ(desktop.messages->shown.size(), 1u);
        const std::string& text = desktop.messages->shown[0].text;
        EXPECT_NE(text.find(c.failure), std::string::npos) << text;
        EXPECT_NE(text.find("Error on line: " + std::to_string(c.line_no)), std::string::npos)
            << text;
    }
}

TEST_F(EntryLine, WritesAndReadsBackTheSameEntry) {
    // The lines include a negative month, an empty subject and a birth year of 32767, the 16-bit
    // maximum. All must survive writing and reading back unchanged.
    const char* lines[] = {"12.24\tAnna Eva\t0", "3.7\tJohn Smith\t1965",
                           "-1.0\t\t-5",         "13.40\t  spaced, names ;\t32767",
                           "O.-43\tΘεόδωρος\t0", "E.-2\tX\t0"};
    for (const char* line : lines) {
        cApp first;
        first.FromString(line);
        EXPECT_EQ(first.ToString(), line);
        cApp second;
        second.FromString(first.ToString());
        EXPECT_EQ(second.ToString(), first.ToString());
        EXPECT_TRUE(second.Valid);
    }
}

class Appointment : public testsupport::ProgramTest {
  protected:
    // The program's calendar is pointed at the fake before each test, so appointments are recorded
    // instead of stored.
    void SetUp() override {
        ProgramTest::SetUp();
        modOutlookCode::objCalendar = app->calendar;
    }
    // Sets the fields directly, without parsing a line.
    cApp Entry(int16_t month, int16_t day, const std::string& names, int16_t birthYear = 0) {
        cApp entry;
        entry.AppMonth = month;
        entry.AppDay = day;
        entry.Subject = names;
        entry.BirthYear = birthYear;
        return entry;
    }
    std::shared_ptr<fakeoutlook::FakeApplication> app =
        std::make_shared<fakeoutlook::FakeApplication>();
    // Every appointment body begins with this credit line and a blank line.
    const std::string credit =
        std::string("Outlook Velmora provided for free by ") + publisher::kWebSite + "\r\n\r\n";
    std::string Lookup(const std::string& word) {
        return word + ": " + publisher::kNameLookupSite + "/cgi-bin/search.cgi?terms=" + word +
               "\r\n";
    }
};

TEST_F(Appointment, ANameDayMakesTheCallsInOrder) {
    int16_t year = 2006;
    Entry(12, 24, "Anna Eva").ToOutlook(year);
    // The fake logs every call. Start, all-day, subject, category, body and reminder are set
    // before Save, and Close comes last.
    EXPECT_EQ(app->log->calls, (std::vector<std::string>{
                                   "Items", "Items.Add=IPM.Appointment", "Start=2006-12-24",
                                   "AllDayEvent=True", "Subject=Anna Eva", "Categories=Name Days",
                                   "Body", "ReminderSet=False", "Save", "Close=0"}));
    ASSERT_EQ(app->calendar->saved.size(), 1u);
    EXPECT_EQ(app->calendar->saved[0].body, credit);
    // After the call, the action text holds the entry as written back, with birth year 0.
    EXPECT_EQ(modErroHandling::strAction,
              "Adding the appointment to Outlook:\r\n12.24\tAnna Eva\t0");
}

TEST_F(Appointment, BirthdaysCarryTheAgeAndLookupLines) {
    struct Case {
        const char* names;
        int16_t birthYear;
        const char* subject;
        std::vector<std::string> words;
    };
    // The age is the year minus the birth year and is not clamped: 2006 − 1965 = 41, and 2006 −
    // 2010 = −4. Each word split at single spaces gets a lookup line, so "A  B" yields an empty
    // word between them. Empty names yield no lookup lines.
    const Case cases[] = {
        {"John Smith", 1965, "John Smith: 41 years", {"John", "Smith"}},
        {"Anna", 2006, "Anna: 0 years", {"Anna"}},
        {"Zoe", 2010, "Zoe: -4 years", {"Zoe"}},
        {"A  B", 2000, "A  B: 6 years", {"A", "", "B"}},
        {"", 2000, ": 6 years", {}},
    };
    int16_t year = 2006;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        app->calendar->saved.clear();
        Entry(3, 7, c.names, c.birthYear).ToOutlook(year);
        ASSERT_EQ(app->calendar->saved.size(), 1u);
        const auto& saved = app->calendar->saved[0];
        EXPECT_EQ(saved.subject, c.subject);
        EXPECT_EQ(saved.categories, "Birthdays");
        std::string body = credit + "More info about todays names: \r\n";
        for (const auto& word : c.words)
            body += Lookup(word);
        EXPECT_EQ(saved.body, body);
        EXPECT_FALSE(saved.reminder);
        EXPECT_TRUE(saved.allDay);
    }
}

TEST_F(Appointment, DatesCarryOverLikeACalendar) {
    struct Case {
        int16_t month, day;
        const char* date;
    };
    // Days and months out of range roll over as on a calendar. In 2006, 2.29 becomes 1 March,
    // month 13 becomes the next January, month 0 the December before, and day 0 the last day of
    // the previous month.
    const Case cases[] = {{2, 29, "2006-03-01"},
                          {13, 1, "2007-01-01"},
                          {0, 1, "2005-12-01"},
                          {3, 0, "2006-02-28"},
                          {1, 32, "2006-02-01"}};
    int16_t year = 2006;
    for (const auto& c : cases) {
        app->calendar->saved.clear();
        Entry(c.month, c.day, "X").ToOutlook(year);
        ASSERT_EQ(app->calendar->saved.size(), 1u);
        EXPECT_EQ(rt::DateText(app->calendar->saved[0].start), c.date);
    }
}

TEST_F(Appointment, NameDaysThatMoveWithEasterFallOnTheirDayOfTheYear) {
    struct Case {
        const char* line;
        int16_t year;
        const char* date;
    };
    // The offset is added to that year's Easter. For example, Orthodox Easter 2026 is 12 April,
    // and 12 April + 56 days = 7 June. Western Easter 2027 is 28 March, and 28 March − 100 days =
    // 18 December 2026.
    const Case cases[] = {
        {"O.0\tΑναστάσιος\t0", 2025, "2025-04-20"},
        {"O.0\tΑναστάσιος\t0", 2026, "2026-04-12"},
        {"O.0\tΑναστάσιος\t0", 2027, "2027-05-02"},
        {"O.-7\tFlorin\t0", 2026, "2026-04-05"},
        {"O.56\tΑγαμέμνων\t0", 2026, "2026-06-07"},
        {"O.-43\tΘεόδωρος\t0", 2027, "2027-03-20"},  // Saturday before the second Sunday of Lent
        {"E.0\tPascal\t0", 2026, "2026-04-05"},
        {"E.0\tPascal\t0", 2027, "2027-03-28"},
        {"E.49\tPentecost\t0", 2026, "2026-05-24"},
        {"E.-46\tAsh\t0", 2027, "2027-02-10"},
        {"E.-100\tBefore\t0", 2027, "2026-12-18"},  // counted into the year before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.year));
        app->calendar->saved.clear();
        cApp entry;
        entry.FromString(c.line);
        int16_t year = c.year;
        entry.ToOutlook(year);
        ASSERT_EQ(app->calendar->saved.size(), 1u);
        EXPECT_EQ(rt::DateText(app->calendar->saved[0].start), c.date);
        // DateIn must agree with the date the appointment was saved on.
        EXPECT_EQ(rt::DateText(entry.DateIn(year)), c.date);
        EXPECT_TRUE(app->calendar->saved[0].allDay);
        EXPECT_EQ(app->calendar->saved[0].categories, "Name Days");
    }
    EXPECT_EQ(modErroHandling::strAction,
              "Adding the appointment to Outlook:\r\nE.-100\tBefore\t0");
}

TEST_F(Appointment, AnEasterDayOutsideTheYearsOfTheCalendarIsReported) {
    struct Case {
        const char* line;
        int16_t year;
    };
    // Years 99 and 10000 lie outside Easter's range. An Orthodox Easter of 27 June 9999 plus 200
    // days passes the end of 9999, and 18 April 100 minus 200 days falls into year 99. All are
    // reported as #5, and nothing is saved.
    const Case cases[] = {
        {"O.0\tA\t0", 99}, {"E.0\tA\t0", 10000}, {"O.200\tA\t0", 9999}, {"E.-200\tA\t0", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app->calendar->saved.clear();
        desktop.messages->shown.clear();
        desktop.messages->answers = {desktop::Answer::No};
        cApp entry;
        entry.FromString(c.line);
        int16_t year = c.year;
        EXPECT_EQ(EndStatus([&] { entry.ToOutlook(year); }), 1);
        ASSERT_EQ(desktop.messages->shown.size(), 1u);
        EXPECT_NE(desktop.messages->shown[0].text.find("#5"), std::string::npos);
        EXPECT_TRUE(app->calendar->saved.empty());
    }
}

TEST_F(Appointment, TwoCallsMakeTwoAppointments) {
    // Nothing stops a repeat, so the same entry called twice makes two appointments.
    int16_t year = 2006;
    cApp entry = Entry(5, 5, "Twice");
    entry.ToOutlook(year);
    entry.ToOutlook(year);
    EXPECT_EQ(app->calendar->saved.size(), 2u);
}

TEST_F(Appointment, FailuresGoToTheReportUnderItsName) {
    struct Case {
        const char* what;
        int16_t year;
        std::function<void()> arrange;
        const char* number;
    };
    const Case cases[] = {
        {"year out of range", 50, [] {}, "#5"},
        {"year beyond 9999", 9999, [] {}, "#5"},
        {"no calendar", 2006, [] { modOutlookCode::objCalendar.reset(); }, "#91"},
        {"save refused", 2006, [this] { app->calendar->failSave = true; }, "#75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake calendar is restored for each case, because the "no calendar" case clears it.
        modOutlookCode::objCalendar = app->calendar;
        app->calendar->saved.clear();
        c.arrange();
        desktop.messages->shown.clear();
        desktop.messages->answers = {desktop::Answer::No};
        int16_t year = c.year;
        // Month 13 in 9999 rolls into year 10000, which fails the same way as year 50.
        cApp entry = Entry(c.year == 9999 ? 13 : 12, 24, "Anna");
        EXPECT_EQ(EndStatus([&] { entry.ToOutlook(year); }), 1);
        ASSERT_EQ(desktop.messages->shown.size(), 1u);
        const std::string& text = desktop.messages->shown[0].text;
        EXPECT_NE(text.find("Sub routine : cApp.ToOutlook "), std::string::npos);
        EXPECT_NE(text.find("Adding the appointment to Outlook:\r\n"), std::string::npos);
        EXPECT_NE(text.find(c.number), std::string::npos) << text;
        EXPECT_TRUE(app->calendar->saved.empty());
        // Refusal is switched off again so it does not carry into the next case.
        app->calendar->failSave = false;
    }
}

TEST_F(Appointment, LandsInTheRealStore) {
    auto realStore = pimstore::OpenStore(pimstore::DefaultRoot());
    // The default calendar of a real store on disk is used here instead of the fake.
    modOutlookCode::objCalendar =
        realStore->GetNamespace("MAPI")->GetDefaultFolder(outlook::olFolderCalendar);
    int16_t year = 2006;
    Entry(3, 7, "John Smith", 1965).ToOutlook(year);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(this->store / "Calendar"))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string text = testsupport::ReadBytes(files[0]);
    // The saved item must carry the age, the all-day date and the birthday category.
    EXPECT_NE(text.find("SUMMARY:John Smith: 41 years"), std::string::npos) << text;
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20060307"), std::string::npos) << text;
    EXPECT_NE(text.find("CATEGORIES:Birthdays"), std::string::npos) << text;
}

TEST_F(Appointment, EasterDaysLandInTheRealStoreOnTheirDayOfEachYear) {
    auto realStore = pimstore::OpenStore(pimstore::DefaultRoot());
    modOutlookCode::objCalendar =
        realStore->GetNamespace("MAPI")->GetDefaultFolder(outlook::olFolderCalendar);
    cApp orthodox, western;
    orthodox.FromString("O.5\tΖωή\t0");
    western.FromString("E.1\tOstermontag\t0");
    for (int16_t year : {int16_t(2026), int16_t(2027)}) {
        // Orthodox Easter falls on 12 April 2026 and 2 May 2027, so O.5 gives 17 April and 7 May.
        // Western Easter falls on 5 April 2026 and 28 March 2027, so E.1 gives 6 April and 29
        // March.
        orthodox.ToOutlook(year);
        western.ToOutlook(year);
    }
    std::multiset<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(this->store / "Calendar")) {
        std::string text = testsupport::ReadBytes(e.path());
        for (const char* summary : {"SUMMARY:Ζωή", "SUMMARY:Ostermontag"}) {
            // summary + 8 skips "SUMMARY:", and at + 19 skips the 19 characters of
            // "DTSTART;VALUE=DATE:", leaving the 8-digit date. A multiset keeps duplicates, so an
            // extra appointment would also fail the test.
            size_t at = text.find("DTSTART;VALUE=DATE:");
            if (text.find(summary) != std::string::npos && at != std::string::npos)
                found.insert(std::string(summary + 8) + " " + text.substr(at + 19, 8));
        }
    }
    EXPECT_EQ(found, (std::multiset<std::string>{"Ζωή 20260417", "Ζωή 20270507",
                                                 "Ostermontag 20260406", "Ostermontag 20270329"}));
    EXPECT_TRUE(desktop.messages->shown.empty());
}

// Years the program takes but the iCalendar library cannot write must not land in the
// store as an appointment on no day (it wrote them as 00000000).
TEST_F(Appointment, AYearTheStoreCannotHoldIsReportedAndNothingWritten) {
    auto realStore = pimstore::OpenStore(pimstore::DefaultRoot());
    modOutlookCode::objCalendar =
        realStore->GetNamespace("MAPI")->GetDefaultFolder(outlook::olFolderCalendar);
    desktop.messages->answers = {desktop::Answer::No};
    // Year 3001 is accepted by the program's own range check, so only the store's refusal can stop
    // it here.
    int16_t year = 3001;
    cApp entry = Entry(1, 1, "Neujahr");
    EXPECT_EQ(EndStatus([&] { entry.ToOutlook(year); }), 1);
    ASSERT_EQ(desktop.messages->shown.size(), 1u);
    const std::string& text = desktop.messages->shown[0].text;
    EXPECT_NE(text.find("Sub routine : cApp.ToOutlook "), std::string::npos) << text;
    EXPECT_NE(text.find("#5"), std::string::npos) << text;
    // The calendar folder must stay empty, with no file written for the refused year.
    EXPECT_TRUE(std::filesystem::is_empty(this->store / "Calendar"));
}

}  // namespace
