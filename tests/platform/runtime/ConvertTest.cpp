// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/runtime/Convert.h"
#include "platform/runtime/Failure.h"

namespace {

// One text input, with either the int16 value it must convert to or the failure number it must
// raise.
struct TextCase {
    const char* text;
    std::optional<int16_t> value;  // nullopt: the conversion fails
    int32_t error;                 // the failure's number when it fails
};

// Names each case by its text, so the test names stay the same from run to run.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"';
    // A tab is printed as \t, so a case such as "\t8" still gets a printable name.
    for (const char* p = c.text; *p; ++p)
        *os << (*p == '\t' ? std::string("\\t") : std::string(1, *p));
    *os << '"';
}

class ToIntegerText : public ::testing::TestWithParam<TextCase> {};

// A text that converts must also count as numeric. A text that fails counts as numeric only when
// the failure is kOverflow, that is, a well-formed number outside the int16 range. For example,
// "32768" is numeric but overflows, while "12a" is not numeric at all.
TEST_P(ToIntegerText, ConvertsOrFails) {
    const TextCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(rt::ToInteger(c.text), *c.value);
        EXPECT_TRUE(rt::IsNumeric(c.text));
        return;
    }
    try {
        rt::ToInteger(c.text);
        FAIL() << "no failure for \"" << c.text << "\"";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.Number(), c.error) << c.text;
    }
    EXPECT_EQ(rt::IsNumeric(c.text), c.error == rt::kOverflow) << c.text;
}

// Fractions round half to even: "2.5" gives 2, "3.5" gives 4, "-2.5" gives -2, and "2.5000001"
// gives 3 because it lies above the half. Rounding happens before the range check, so "32767.5"
// becomes 32768 and overflows, while "-32768.5" becomes -32768 and fits. Outer spaces and tabs are
// allowed, but inner spaces, exponents, thousands separators and a doubled sign are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToIntegerText,
    ::testing::Values(TextCase{"12", 12, 0}, TextCase{" 7 ", 7, 0}, TextCase{"\t8", 8, 0},
                      TextCase{"+5", 5, 0}, TextCase{"-5", -5, 0}, TextCase{"007", 7, 0},
                      TextCase{"2.5", 2, 0}, TextCase{"3.5", 4, 0}, TextCase{"-2.5", -2, 0},
                      TextCase{"2.5000001", 3, 0}, TextCase{"2.4999", 2, 0}, TextCase{"0.5", 0, 0},
                      TextCase{".5", 0, 0}, TextCase{"5.", 5, 0}, TextCase{"-32768", -32768, 0},
                      TextCase{"32767", 32767, 0}, TextCase{"32767.5", std::nullopt, rt::kOverflow},
                      TextCase{"-32768.5", -32768, 0},
                      TextCase{"32768", std::nullopt, rt::kOverflow},
                      TextCase{"-32769", std::nullopt, rt::kOverflow},
                      TextCase{"99999999999999999999", std::nullopt, rt::kOverflow},
                      TextCase{"", std::nullopt, rt::kTypeMismatch},
                      TextCase{"   ", std::nullopt, rt::kTypeMismatch},
                      TextCase{"abc", std::nullopt, rt::kTypeMismatch},
                      TextCase{"12a", std::nullopt, rt::kTypeMismatch},
                      TextCase{"1e3", std::nullopt, rt::kTypeMismatch},
                      TextCase{"1,000", std::nullopt, rt::kTypeMismatch},
                      TextCase{"+", std::nullopt, rt::kTypeMismatch},
                      TextCase{".", std::nullopt, rt::kTypeMismatch},
                      TextCase{"1 2", std::nullopt, rt::kTypeMismatch},
                      TextCase{"--1", std::nullopt, rt::kTypeMismatch}));

struct ValueCase {
    rt::Variant value;
    std::optional<int16_t> result;
    int32_t error;
};

// Empty converts to 0, true to -1, and Null fails with kInvalidUseOfNull. A Currency holds
// ten-thousandths, as TextOf of Currency{-5000} giving "-0.5" shows. Currency{25000} is therefore
// 2.5 and rounds half to even to 2, and 35000 rounds to 4. A Long of 40000 does not fit an
// Integer.
TEST(ToIntegerValue, ConvertsEachType) {
    const ValueCase cases[] = {
        {rt::Variant(), 0, 0},
        {rt::Variant(true), -1, 0},
        {rt::Variant(int16_t(-7)), -7, 0},
        {rt::Variant(int32_t(40000)), std::nullopt, rt::kOverflow},
        {rt::Variant(2.5), 2, 0},
        {rt::Variant(3.5), 4, 0},
        {rt::Variant(rt::Currency{25000}), 2, 0},
        {rt::Variant(rt::Currency{35000}), 4, 0},
        {rt::Variant(" 12 "), 12, 0},
        {rt::Variant::Null(), std::nullopt, rt::kInvalidUseOfNull},
        {rt::Variant("x"), std::nullopt, rt::kTypeMismatch},
    };
    for (const auto& c : cases) {
        // The variant's type name marks which case failed, since several cases share a result.
        SCOPED_TRACE(c.value.TypeName());
        if (c.result) {
            EXPECT_EQ(rt::ToInteger(c.value), *c.result);
        } else {
            try {
                rt::ToInteger(c.value);
                ADD_FAILURE() << "no failure";
            } catch (const rt::Failure& f) {
                EXPECT_EQ(f.Number(), c.error);
            }
        }
    }
}

// Currency text drops trailing zeros: 12340000 ten-thousandths prints as "1234". Empty prints as
// "", and Null cannot be turned into text.
TEST(VariantText, TypeNamesAndTextForms) {
    EXPECT_EQ(rt::Variant().TypeName(), "Empty");
    EXPECT_EQ(rt::Variant::Null().TypeName(), "Null");
    EXPECT_EQ(rt::Variant(int16_t(1)).TypeName(), "Integer");
    EXPECT_EQ(rt::Variant(int32_t(1)).TypeName(), "Long");
    EXPECT_EQ(rt::Variant(1.0).TypeName(), "Double");
    EXPECT_EQ(rt::Variant(rt::Currency{}).TypeName(), "Currency");
    EXPECT_EQ(rt::Variant(rt::Date{}).TypeName(), "Date");
    EXPECT_EQ(rt::Variant("a").TypeName(), "String");
    EXPECT_EQ(rt::Variant(false).TypeName(), "Boolean");

    EXPECT_EQ(rt::TextOf(rt::Variant(int16_t(-3))), "-3");
    EXPECT_EQ(rt::TextOf(rt::Variant(2.5)), "2.5");
    EXPECT_EQ(rt::TextOf(rt::Variant(rt::Currency{-5000})), "-0.5");
    EXPECT_EQ(rt::TextOf(rt::Variant(rt::Currency{12340000})), "1234");
    EXPECT_EQ(rt::TextOf(rt::Variant()), "");
    EXPECT_THROW(rt::TextOf(rt::Variant::Null()), rt::Failure);
}

// Numbers of different types compare equal by value, and equal values hash alike, so an Integer 5
// and a Double 5.0 find each other in a hashed container. A String never equals a number, and
// string comparison is case-sensitive.
TEST(VariantEquality, NumbersCompareByValueAcrossTypes) {
    EXPECT_EQ(rt::Variant(int16_t(5)), rt::Variant(int32_t(5)));
    EXPECT_EQ(rt::VariantHash{}(rt::Variant(int16_t(5))), rt::VariantHash{}(rt::Variant(5.0)));
    EXPECT_FALSE(rt::Variant("5") == rt::Variant(int16_t(5)));
    EXPECT_FALSE(rt::Variant("a") == rt::Variant("A"));
}

struct DateCase {
    int year, month, day;
    const char* expected;
};

// Months and days out of range carry over. Month 13 becomes January of the next year, and month 0
// becomes December of the year before. Day 0 is the last day of the previous month. 2006-02-29
// rolls to March 1 because 2006 is not a leap year, while 2004-02-30 also reaches March 1 because
// 2004's February has 29 days. Month -11 of 2006 is January 2005.
TEST(DateSerial, CarriesMonthsAndDaysOver) {
    const DateCase cases[] = {
        {2006, 12, 24, "2006-12-24"}, {2006, 2, 29, "2006-03-01"},  {2006, 13, 1, "2007-01-01"},
        {2006, 0, 1, "2005-12-01"},   {2006, 3, 0, "2006-02-28"},   {2006, 1, 32, "2006-02-01"},
        {2004, 2, 30, "2004-03-01"},  {2006, -11, 1, "2005-01-01"}, {2006, 25, 1, "2008-01-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::DateText(rt::DateSerial(c.year, c.month, c.day)), c.expected)
            << c.year << "/" << c.month << "/" << c.day;
    }
}

// Only years 100 through 9999 are accepted, judged after carrying, so (9999, 13, 1) fails by
// carrying into year 10000.
TEST(DateSerial, RefusesYearsOutsideTheCalendar) {
    EXPECT_THROW(rt::DateSerial(99, 12, 31), rt::Failure);
    EXPECT_THROW(rt::DateSerial(9999, 13, 1), rt::Failure);
    EXPECT_NO_THROW(rt::DateSerial(100, 1, 1));
    EXPECT_NO_THROW(rt::DateSerial(9999, 12, 31));
}

}  // namespace
