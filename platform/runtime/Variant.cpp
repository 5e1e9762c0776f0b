// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime/Variant.h"

#include <functional>

#include "platform/runtime/Failure.h"

namespace rt {

// The names follow the order of the variant's alternatives and of VarType, so the held index picks
// the matching name; a Long value has index 4 and reads "Long".
std::string Variant::TypeName() const {
    static const char* const kNames[] = {"Empty",  "Null",     "Boolean", "Integer", "Long",
                                         "Double", "Currency", "Date",    "String"};
    return kNames[value_.index()];
}

bool Variant::IsNumber() const {
    switch (Type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Double:
        case VarType::Currency:
            return true;
        default:
            return false;
    }
}

namespace {

template <class T, class V>
const T& Get(const V& value) {
    // No conversion is tried: AsLong on a value holding an Integer 5 fails with Type mismatch, as
    // does any read of another alternative.
    if (auto* p = std::get_if<T>(&value))
        return *p;
    throw Failure(kTypeMismatch);
}

}  // namespace

bool Variant::AsBoolean() const {
    return Get<bool>(value_);
}
int16_t Variant::AsInteger() const {
    return Get<int16_t>(value_);
}
int32_t Variant::AsLong() const {
    return Get<int32_t>(value_);
}
Currency Variant::AsCurrency() const {
    return Get<Currency>(value_);
}
Date Variant::AsDate() const {
    return Get<Date>(value_);
}
const std::string& Variant::AsString() const {
    return Get<std::string>(value_);
}

double Variant::AsDouble() const {
    switch (Type()) {
        case VarType::Boolean:
            // True becomes -1.0, not 1.0, and false becomes 0.0.
            return AsBoolean() ? -1.0 : 0.0;
        case VarType::Integer:
            return AsInteger();
        case VarType::Long:
            return AsLong();
        case VarType::Double:
            return std::get<double>(value_);
        case VarType::Currency:
            // A scaled value of 12345 gives 1.2345.
            return double(AsCurrency().scaled) / 10000.0;
        case VarType::Date:
            return AsDate().serial;
        default:
            throw Failure(kTypeMismatch);
    }
}

// Numbers of different types meet through AsDouble, so Integer 2 equals Double 2.0 and a Currency
// with scaled 10000 equals Long 1; anything else needs the same alternative, so the String "2"
// never equals Integer 2.
bool operator==(const Variant& a, const Variant& b) {
    if (a.IsNumber() && b.IsNumber())
        return a.AsDouble() == b.AsDouble();
    return a.value_ == b.value_;
}

size_t VariantHash::operator()(const Variant& v) const {
    // Equal numbers of any type must hash alike for the map's index, so all go through one double;
    // adding 0.0 turns -0.0 into 0.0, which compares equal to it.
    if (v.IsNumber())
        return std::hash<double>{}(v.AsDouble() + 0.0);
    switch (v.Type()) {
        case VarType::String:
            return std::hash<std::string>{}(v.AsString());
        case VarType::Boolean:
            return v.AsBoolean() ? 1 : 2;
        case VarType::Date:
            return std::hash<double>{}(v.AsDate().serial) ^ 0x5bd1e995;
        default:
            // Empty and Null carry no value, so the type alone serves.
            return static_cast<size_t>(v.Type());
    }
}

}  // namespace rt
