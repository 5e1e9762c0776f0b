// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/CellText.h"

#include <charconv>

#include "platform/runtime/Convert.h"
#include "platform/runtime/Text.h"

namespace owc {

// Null values show as empty text; any other value goes through the runtime's text conversion.
std::string CellText(const rt::Variant& value) {
    if (value.IsNull())
        return "";
    return rt::TextOf(value);
}

rt::Variant ParseInput(const std::string& text) {
    std::string trimmed = rt::TrimSpaces(text);
    if (trimmed.empty())
        return rt::Variant();
    // Text becomes a number only when the runtime calls it numeric and from_chars reads every
    // character. A leading plus is dropped first because from_chars rejects it, so "+12" becomes
    // 12. Anything else returns the original, untrimmed text.
    if (rt::IsNumeric(trimmed)) {
        std::string_view digits = trimmed;
        if (digits.front() == '+')
            digits.remove_prefix(1);
        double number = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size())
            return number;
    }
    return text;
}

}  // namespace owc
