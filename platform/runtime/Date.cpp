// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime/Date.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/Failure.h"

namespace rt {

using namespace std::chrono;

namespace {

// Serial 0 is this day, so 1 January 1900 is serial 2.
constexpr sys_days kEpoch = sys_days{1899y / December / 30};

}  // namespace

Date FromSysDays(sys_days days) {
    return Date{double((days - kEpoch).count())};
}

sys_days ToSysDays(Date date) {
    // Floor, not truncation, so a negative serial such as -0.25 falls on 29 December 1899 rather
    // than on the epoch day.
    return kEpoch + days{static_cast<int64_t>(std::floor(date.serial))};
}

Date FromYearMonthDay(year_month_day ymd) {
    return FromSysDays(sys_days{ymd});
}

year_month_day ToYearMonthDay(Date date) {
    return year_month_day{ToSysDays(date)};
}

int MinutesOfDay(Date date) {
    // The fraction is measured above the floor, as ToSysDays counts the day; rounding to whole
    // minutes can reach 1440 (a time of 23:59:45 is 1439.75 minutes), which the modulo turns into
    // 0.
    double fraction = date.serial - std::floor(date.serial);
    return static_cast<int>(std::lround(fraction * 24 * 60)) % (24 * 60);
}

Date DateSerial(int yearValue, int monthValue, int dayValue) {
    // Carry the month first, then count the day from the first of the resulting month.
    int64_t months = int64_t(yearValue) * 12 + (monthValue - 1);
    // Floor division: months -1 (year 0, month 0) gives year -1 and, below, month 12, where plain
    // C++ division would truncate towards zero.
    int64_t carriedYear = months >= 0 ? months / 12 : -((-months + 11) / 12);
    int carriedMonth = static_cast<int>(months - carriedYear * 12) + 1;
    // This wide bound keeps the value inside what std::chrono::year accepts before one is built;
    // the 100 to 9999 check comes after the day is added.
    if (carriedYear < -30000 || carriedYear > 30000)
        throw Failure(kInvalidCall);
    sys_days first{year{int(carriedYear)} / month{unsigned(carriedMonth)} / 1};
    // Day 0 steps back from the first to the last day of the month before; day 32 of January lands
    // on 1 February.
    sys_days result = first + days{dayValue - 1};
    int resultYear = int(year_month_day{result}.year());
    if (resultYear < 100 || resultYear > 9999)
        throw Failure(kInvalidCall);
    return FromSysDays(result);
}

std::string DateText(Date date) {
    year_month_day ymd = ToYearMonthDay(date);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    std::string text = buffer;
    int minutes = MinutesOfDay(date);
    // Minute precision only, so the seconds printed are always 00.
    if (minutes != 0) {
        std::snprintf(buffer, sizeof buffer, " %02d:%02d:00", minutes / 60, minutes % 60);
        text += buffer;
    }
    return text;
}

}  // namespace rt
