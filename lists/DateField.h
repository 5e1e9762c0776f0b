// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace lists {

// The date field of an entry line is month "." day. Its month part is a number, or one of
// the marks below: the day part then counts days from that Easter (0 is Easter Sunday, -7
// Palm Sunday), for the name days that move with it.
constexpr char kOrthodoxEaster = 'O';
constexpr char kWesternEaster = 'E';

// The Easter mark that a month part holds (blanks around it allowed, capital letters
// only), or 0 when it holds none.
char EasterMark(std::string_view monthPart);

// What a month part may hold: a number or an Easter mark. What the grid's Month column
// accepts, so that what is typed there reads back as an entry.
bool IsMonthPart(std::string_view text);
// What a day part may hold: a number (of the month's days, or of days from Easter).
bool IsDayPart(std::string_view text);

}  // namespace lists
