// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime/Convert.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/runtime/Failure.h"

namespace rt {

namespace {

// Only space and tab are trimmed; any other white space makes the text not a number.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// Only ASCII digits count, whatever the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number in its parts, read exactly so that rounding never suffers from binary
// fractions.
struct DecimalText {
    bool negative = false;
    // These views point into the caller's text, so a DecimalText must not outlive it.
    std::string_view whole;
    std::string_view fraction;
};

std::optional<DecimalText> ReadDecimal(std::string_view text) {
    // For example, " -12.50 " trims to "-12.50" and gives negative, whole "12" and fraction "50".
    // "5." and ".5" are accepted. "", "+", ".", "1e3" and "- 5" give nullopt, because characters
    // are left over or there are no digits at all.
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    DecimalText number;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        number.negative = text[begin] == '-';
        ++begin;
    }
    size_t digits = begin;
    while (digits < end && IsDigit(text[digits]))
        ++digits;
    number.whole = text.substr(begin, digits - begin);
    if (digits < end && text[digits] == '.') {
        size_t fractionEnd = digits + 1;
        while (fractionEnd < end && IsDigit(text[fractionEnd]))
            ++fractionEnd;
        number.fraction = text.substr(digits + 1, fractionEnd - digits - 1);
        digits = fractionEnd;
    }
    if (digits != end || (number.whole.empty() && number.fraction.empty()))
        return std::nullopt;
    return number;
}

// Rounds the decimal half to even; nullopt when it lies beyond [min, max].
std::optional<int64_t> RoundDecimal(const DecimalText& number, int64_t min, int64_t max) {
    // Building stops once the magnitude passes max + 1, so it cannot grow without bound. max + 1
    // itself is let through so that -min is reachable, e.g. 32768 for -32768 when max is 32767.
    // With the 16- and 32-bit bounds used here, max + 1 fits in int64_t.
    int64_t magnitude = 0;
    for (char c : number.whole) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > max + 1)
            return std::nullopt;
    }
    int comparedToHalf = -1;  // the fraction against one half: -1 below, 0 equal, 1 above
    // Only the first fraction digit matters, plus whether any non-zero digit follows a 5. "2.49"
    // is below half, "2.5000" is equal and "2.5001" is above.
    if (!number.fraction.empty()) {
        if (number.fraction[0] > '5') {
            comparedToHalf = 1;
        } else if (number.fraction[0] == '5') {
            comparedToHalf =
                number.fraction.find_first_not_of('0', 1) == std::string_view::npos ? 0 : 1;
        }
    }
    // A half goes to the even neighbour of the magnitude, so both signs round alike. 2.5 gives 2,
    // 3.5 gives 4, -2.5 gives -2 and 2.51 gives 3.
    if (comparedToHalf > 0 || (comparedToHalf == 0 && magnitude % 2 == 1))
        ++magnitude;
    int64_t value = number.negative ? -magnitude : magnitude;
    // The range is checked after rounding, so with 16-bit bounds "32767.5" rounds to 32768 and
    // fails.
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

int64_t ConvertText(std::string_view text, int64_t min, int64_t max) {
    auto number = ReadDecimal(text);
    // Text that is not a number is a Type mismatch; a number out of range is an Overflow.
    if (!number)
        throw Failure(kTypeMismatch);
    auto value = RoundDecimal(*number, min, max);
    if (!value)
        throw Failure(kOverflow);
    return *value;
}

int64_t RoundDouble(double value, int64_t min, int64_t max) {
    // NaN fails as an overflow. Infinities fail at the range check below, since they compare
    // beyond any bound.
    if (std::isnan(value))
        throw Failure(kOverflow);
    double rounded = std::nearbyint(value);  // the default rounding mode is half to even
    if (rounded < double(min) || rounded > double(max))
        throw Failure(kOverflow);
    // The cast is exact, because rounded is integral and lies within [min, max]. -0.5 rounds to
    // -0.0 and gives 0.
    return static_cast<int64_t>(rounded);
}

int64_t ConvertValue(const Variant& value, int64_t min, int64_t max) {
    switch (value.Type()) {
        case VarType::Empty:
            // Empty converts to 0 without a failure.
            return 0;
        case VarType::Null:
            throw Failure(kInvalidUseOfNull);
        case VarType::String:
            return ConvertText(value.AsString(), min, max);
        case VarType::Currency: {
            // Four decimals: round half to even on the exact scaled amount.
            int64_t scaled = value.AsCurrency().scaled;
            // Integer division truncates toward zero, so rest takes the sign of scaled. 35000
            // gives 3 and 5000, rounded to 4. -25000 gives -2 and -5000, left at -2. -35000 gives
            // -3 and -5000, moved to -4.
            int64_t whole = scaled / 10000, rest = scaled % 10000;
            if (rest > 5000 || (rest == 5000 && whole % 2 != 0))
                ++whole;
            if (rest < -5000 || (rest == -5000 && whole % 2 != 0))
                --whole;
            if (whole < min || whole > max)
                throw Failure(kOverflow);
            return whole;
        }
        default:
            // Every other type goes through its double value and the same rounding as
            // RoundToInteger.
            return RoundDouble(value.AsDouble(), min, max);
    }
}

}  // namespace

int16_t ToInteger(std::string_view text) {
    // The cast cannot change the value, because ConvertText has already held it within int16_t's
    // range.
    return static_cast<int16_t>(ConvertText(text, INT16_MIN, INT16_MAX));
}
int16_t ToInteger(const Variant& value) {
    return static_cast<int16_t>(ConvertValue(value, INT16_MIN, INT16_MAX));
}
int32_t ToLong(std::string_view text) {
    return static_cast<int32_t>(ConvertText(text, INT32_MIN, INT32_MAX));
}
int32_t ToLong(const Variant& value) {
    return static_cast<int32_t>(ConvertValue(value, INT32_MIN, INT32_MAX));
}
int16_t RoundToInteger(double value) {
    return static_cast<int16_t>(RoundDouble(value, INT16_MIN, INT16_MAX));
}
int32_t RoundToLong(double value) {
    return static_cast<int32_t>(RoundDouble(value, INT32_MIN, INT32_MAX));
}

bool IsNumeric(std::string_view text) {
    return ReadDecimal(text).has_value();
}

// Null and Date are not numeric, and text is numeric when it parses. Every other type is numeric,
// Empty included. Text that parses can still overflow in ToInteger, e.g. "99999".
bool IsNumeric(const Variant& value) {
    switch (value.Type()) {
        case VarType::Null:
        case VarType::Date:
            return false;
        case VarType::String:
            return IsNumeric(std::string_view(value.AsString()));
        default:
            return true;
    }
}

std::string NumberText(int64_t value) {
    return std::to_string(value);
}

namespace {

std::string DoubleText(double value) {
    char buffer[40];
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as "0.3". %g drops
    // trailing zeros and uses an exponent for very large or very small values.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // Negative zero prints as "0"; other small negatives keep their sign.
    if (text == "-0")
        text = "0";
    return text;
}

std::string CurrencyText(Currency amount) {
    // For example, scaled 12500 gives "1" and rest 2500, printed "2500" and trimmed to "25", so
    // the text is "1.25". Scaled 5 gives "0.0005".
    std::string text = NumberText(amount.scaled / 10000);
    int64_t rest = amount.scaled % 10000;
    if (rest == 0)
        return text;
    // Between -1 and 0 the whole part is 0 and NumberText drops the sign, so the sign is put back:
    // -5000 gives "-0.5".
    if (amount.scaled < 0 && amount.scaled / 10000 == 0)
        text = "-0";
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(rest < 0 ? -rest : rest));
    std::string fraction = buffer;
    // rest is non-zero here, so a non-zero digit always remains to stop the trim.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return text + "." + fraction;
}

}  // namespace

std::string TextOf(const Variant& value) {
    switch (value.Type()) {
        case VarType::Empty:
            return "";
        case VarType::Null:
            throw Failure(kInvalidUseOfNull);
        case VarType::Boolean:
            return value.AsBoolean() ? "True" : "False";
        case VarType::Integer:
            return NumberText(value.AsInteger());
        case VarType::Long:
            return NumberText(value.AsLong());
        case VarType::Double:
            return DoubleText(value.AsDouble());
        case VarType::Currency:
            return CurrencyText(value.AsCurrency());
        case VarType::Date:
            return DateText(value.AsDate());
        case VarType::String:
            return value.AsString();
    }
    // This is reached only for a type the switch does not list.
    return "";
}

}  // namespace rt
