// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Date.h"

// One entry of a name-day list: a date as month and day, the names celebrated on it (or the
// person whose birthday it is), and an optional birth year (0: none). A name day that moves
// with Easter has AppEaster set (lists::kOrthodoxEaster or lists::kWesternEaster): AppDay
// then counts the days from that Easter Sunday and AppMonth is 0.
class cApp {
  public:
    int16_t AppMonth = 0;
    int16_t AppDay = 0;
    char AppEaster = 0;
    std::string Subject;
    int16_t BirthYear = 0;
    bool Valid = false;

    // Reads an entry line "month.day<TAB>names<TAB>birth year", or "O.n"/"E.n" for n days
    // from Easter. A line of another shape is
    // passed over and leaves the entry as it was; a date or year that does not convert goes
    // to the error report.
    void FromString(const std::string& ToParse);
    // Writes the entry as one all-day appointment into the target calendar.
    void ToOutlook(const int16_t& YearToAdd);
    std::string ToString() const;
    // The date field of the entry line: "month.day", or the Easter mark "." days.
    std::string DateField() const;
    // The day the entry falls on in a year: the one date every writer and every search for
    // an entry's appointment goes by. Fails with Invalid procedure call (5) when that day
    // lies outside the years 100 to 9999.
    rt::Date DateIn(int16_t YearToAdd) const;
};
