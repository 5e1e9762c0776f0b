// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/DateField.h"

#include "platform/runtime/Convert.h"

namespace lists {

char EasterMark(std::string_view monthPart) {
    // Blanks on both sides are cut before the check, so " O " gives 'O'; an empty or all-blank
    // part has no first non-blank character and gives 0.
    size_t first = monthPart.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return 0;
    std::string_view mark = monthPart.substr(first, monthPart.find_last_not_of(' ') + 1 - first);
    // Only a lone capital mark counts, so "OE" and "o" both give 0.
    if (mark.size() == 1 && (mark[0] == kOrthodoxEaster || mark[0] == kWesternEaster))
        return mark[0];
    return 0;
}

bool IsMonthPart(std::string_view text) {
    return EasterMark(text) != 0 || rt::IsNumeric(text);
}

bool IsDayPart(std::string_view text) {
    return rt::IsNumeric(text);
}

}  // namespace lists
