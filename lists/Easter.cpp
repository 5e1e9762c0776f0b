// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/Easter.h"

#include "platform/runtime/Failure.h"

namespace lists {

using namespace std::chrono;

namespace {

void CheckYear(int y) {
    // Both Easter functions call this before any arithmetic, so a year outside 100 to 9999 fails
    // before a date is built.
    if (y < 100 || y > 9999)
        throw rt::Failure(rt::kInvalidCall, "Easter is known for the years 100 to 9999.");
}

// The day number of a date of the Julian calendar, counted as the Gregorian days are.
sys_days FromJulianCalendar(int y, int m, int d) {
    // a is 1 for January and February and 0 otherwise, so mm counts months from March (March is 0)
    // and yy moves those two months into the year before.
    int a = (14 - m) / 12;
    int64_t yy = int64_t(y) + 4800 - a;
    int64_t mm = m + 12 * a - 3;
    int64_t julianDayNumber = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
    constexpr int64_t kJulianDayOf1970 = 2440588;
    return sys_days{days{julianDayNumber - kJulianDayOf1970}};
}

}  // namespace

year_month_day OrthodoxEaster(int y) {
    CheckYear(y);
    int a = y % 4, b = y % 7, c = y % 19;
    int d = (19 * c + 15) % 30;
    int e = (2 * a + 4 * b - d + 34) % 7;
    // Worked for 2024: c is 10, d 25, e 6, the sum 145 gives month 4 and day 22, a Julian date
    // that FromJulianCalendar turns into 5 May.
    int month = (d + e + 114) / 31, day = (d + e + 114) % 31 + 1;
    return year_month_day{FromJulianCalendar(y, month, day)};
}

year_month_day WesternEaster(int y) {
    CheckYear(y);
    int a = y % 19, b = y / 100, c = y % 100;
    int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30;
    int i = c / 4, k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    // Worked for 2024: a is 10, h 4, l 5, m 0, the sum 123 gives month 3 and day 31.
    int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return year{y} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)};
}

}  // namespace lists
