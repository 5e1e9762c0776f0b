// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/Easter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "lists/DateField.h"
#include "platform/runtime/Failure.h"

namespace {

using namespace std::chrono;

std::string Text(year_month_day date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return buffer;
}

TEST(Easter, KnownEasterSundays) {
    struct Case {
        int year;
        const char *orthodox, *western;
    };
    const Case cases[] = {
        {2024, "2024-05-05", "2024-03-31"},
        {2025, "2025-04-20", "2025-04-20"},  // both churches on one day
        {2026, "2026-04-12", "2026-04-05"},
        {2027, "2027-05-02", "2027-03-28"},
        {2010, "2010-04-04", "2010-04-04"},
        {2008, "2008-04-27", "2008-03-23"},
        {2000, "2000-04-30", "2000-04-23"},
        {1818, "1818-04-26", "1818-03-22"},  // the earliest Western date
        {2285, "2285-04-26", "2285-03-22"},
        {1943, "1943-04-25", "1943-04-25"},  // the latest Western date
        {2038, "2038-04-25", "2038-04-25"},
        {1583, "1583-04-10", "1583-04-10"},  // the first Gregorian Easter
        {1582, "1582-04-25", "1582-04-18"},  // the Julian 15 April, in the Gregorian calendar
        {2100, "2100-05-02", "2100-03-28"},  // the Julian calendar a day further behind
        {100, "0100-04-11", "0100-04-18"},   // the calendars two days apart before 200
        {9999, "9999-06-27", "9999-03-28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(Text(lists::OrthodoxEaster(c.year)), c.orthodox);
        EXPECT_EQ(Text(lists::WesternEaster(c.year)), c.western);
    }
}

// Each year's Easter is a Sunday; the Western one lies between 22 March and 25 April, the
// Orthodox one never before it once the Gregorian calendar is in use.
TEST(Easter, EveryYearGivesASundayInItsSeason) {
    for (int y = 100; y <= 9999; ++y) {
        year_month_day orthodox = lists::OrthodoxEaster(y), western = lists::WesternEaster(y);
        ASSERT_EQ(weekday{sys_days{orthodox}}, Sunday) << y;
        ASSERT_EQ(weekday{sys_days{western}}, Sunday) << y;
        ASSERT_GE(western, year{y} / March / 22) << y;
        ASSERT_LE(western, year{y} / April / 25) << y;
        if (y >= 1583) {
            ASSERT_GE(sys_days{orthodox}, sys_days{western}) << y;
        }
    }
}

TEST(Easter, YearsOutsideTheRangeFail) {
    for (int y : {99, 0, -1, 10000}) {
        EXPECT_THROW(lists::OrthodoxEaster(y), rt::Failure) << y;
        EXPECT_THROW(lists::WesternEaster(y), rt::Failure) << y;
    }
}

TEST(DateField, WhatTheMonthAndDayPartsMayHold) {
    struct Case {
        const char* text;
        char mark;
        bool month, day;
    };
    const Case cases[] = {
        {"12", 0, true, true},   {" 7 ", 0, true, true},  {"-7", 0, true, true},
        {"O", 'O', true, false}, {"E", 'E', true, false}, {" O ", 'O', true, false},
        {"o", 0, false, false},  {"e", 0, false, false},  {"OE", 0, false, false},
        {"O1", 0, false, false}, {"", 0, false, false},   {"x", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lists::EasterMark(c.text), c.mark);
        EXPECT_EQ(lists::IsMonthPart(c.text), c.month);
        EXPECT_EQ(lists::IsDayPart(c.text), c.day);
    }
}

}  // namespace
