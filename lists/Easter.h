// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace lists {

// Easter Sunday of a year from 100 to 9999, as a date of the Gregorian calendar (before
// 1582 the proleptic one, like every other date of the program). Years outside fail with
// Invalid procedure call (5).

// As the Orthodox churches count it: the Julian computus, its date in the Julian calendar
// turned into the Gregorian one.
std::chrono::year_month_day OrthodoxEaster(int year);
// As the Western churches count it: the Gregorian computus.
std::chrono::year_month_day WesternEaster(int year);

}  // namespace lists
