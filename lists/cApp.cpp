// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/cApp.h"

#include <algorithm>
#include <vector>

#include "lists/DateField.h"
#include "lists/Easter.h"
#include "outlook/modOutlookCode.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Publisher.h"
#include "platform/runtime/Text.h"
#include "services/modErroHandling.h"

using rt::kCrLf;

namespace {

// Every occurrence of the separator splits; empty pieces count.
std::vector<std::string> SplitAll(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    // There is always one piece more than there are separators, so the reserve is exact: "a\tb\t"
    // gives three pieces, the last one empty, and "" gives one empty piece.
    pieces.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        pieces.emplace_back(text, start, end - start);
    pieces.emplace_back(text, start);
    return pieces;
}

std::string LookupLines(const std::string& names) {
    // Without this, an empty Subject would split into one empty word and give a line with no name
    // in it.
    if (names.empty())
        return "";
    std::string lines;
    // Every single space splits, so two spaces in a row give a line for an empty word.
    for (const std::string& word : SplitAll(names, ' ')) {
        lines +=
            word + ": " + publisher::kNameLookupSite + "/cgi-bin/search.cgi?terms=" + word + kCrLf;
    }
    return lines;
}

}  // namespace

void cApp::FromString(const std::string& ToParse) {
    modErroHandling::Step step;
    modErroHandling::Reported("cApp.FromString", step, [&] {
        step(10, "Splitting the text row " + ToParse);
        std::vector<std::string> fields = SplitAll(ToParse, '\t');
        // A line without exactly two tabs, or a date without exactly one dot, returns before any
        // field is written, so the entry keeps its earlier values, Valid included.
        if (fields.size() != 3)
            return;
        step(20);
        std::vector<std::string> date = SplitAll(fields[0], '.');
        if (date.size() != 2)
            return;
        step(30);
        // An Easter mark sets AppMonth to 0 and a month number clears AppEaster, so only one of
        // the two ever carries the month part.
        if (char mark = lists::EasterMark(date[0])) {
            AppMonth = 0;
            AppEaster = mark;
        } else {
            AppMonth = rt::ToInteger(date[0]);
            AppEaster = 0;
        }
        step(40);
        AppDay = rt::ToInteger(date[1]);
        step(50);
        Subject = fields[1];
        step(60);
        // A birth year that is not numeric becomes 0, the value that means no year.
        BirthYear = rt::IsNumeric(fields[2]) ? rt::ToInteger(fields[2]) : int16_t(0);
        step(70);
        // Valid is set only after every field before it has been assigned.
        Valid = true;
    });
}

std::string cApp::DateField() const {
    // The Easter mark, when set, stands in place of the month number, matching what FromString
    // reads.
    return (AppEaster ? std::string(1, AppEaster) : rt::NumberText(AppMonth)) + "." +
           rt::NumberText(AppDay);
}

std::string cApp::ToString() const {
    // Three tab-separated fields, the shape FromString accepts; an entry without a birth year is
    // written from its value 0, which reads back as 0.
    return DateField() + "\t" + Subject + "\t" + rt::NumberText(BirthYear);
}

rt::Date cApp::DateIn(int16_t YearToAdd) const {
    if (!AppEaster)
        return rt::DateSerial(YearToAdd, AppMonth, AppDay);
    // Any mark other than kOrthodoxEaster is taken as Western; the year check inside either
    // function is what makes this fail outside 100 to 9999.
    std::chrono::year_month_day easter = AppEaster == lists::kOrthodoxEaster
                                             ? lists::OrthodoxEaster(YearToAdd)
                                             : lists::WesternEaster(YearToAdd);
    // The offset is added to Easter's day number: Western Easter 2024 (31 March) with AppDay -7
    // asks DateSerial for day 24 of March 2024.
    return rt::DateSerial(int(easter.year()), int(unsigned(easter.month())),
                          int(unsigned(easter.day())) + AppDay);
}

void cApp::ToOutlook(const int16_t& YearToAdd) {
    modErroHandling::Step step;
    modErroHandling::Reported("cApp.ToOutlook", step, [&] {
        step(10, std::string("Adding the appointment to Outlook:") + kCrLf + ToString());
        step(20);
        rt::Date start = DateIn(YearToAdd);
        step(30);
        auto items = rt::Need(modOutlookCode::objCalendar).Items();
        step(40);
        auto item = rt::Need(items).Add("IPM.Appointment");
        step(50);
        rt::Need(item).SetStart(start);
        item->SetAllDayEvent(true);
        step(60);
        // A non-zero birth year makes the entry a birthday; this one choice decides the subject,
        // the category and whether lookup lines go into the body.
        bool birthday = BirthYear != 0;
        if (birthday) {
            // With YearToAdd 2024 and BirthYear 1990 the subject reads as Subject followed by ":
            // 34 years".
            int16_t age = rt::RoundToInteger(double(YearToAdd) - double(BirthYear));
            item->SetSubject(Subject + ": " + rt::NumberText(age) + " years");
            item->SetCategories("Birthdays");
        } else {
            item->SetSubject(Subject);
            item->SetCategories("Name Days");
        }
        step(70);
        std::string body = std::string("Outlook Velmora provided for free by ") +
                           publisher::kWebSite + kCrLf + kCrLf;
        if (birthday)
            body += std::string("More info about todays names: ") + kCrLf + LookupLines(Subject);
        step(80);
        item->SetBody(body);
        item->SetReminderSet(false);
        step(90);
        item->Save();
        step(100);
        item->Close(outlook::olSave);
    });
}
