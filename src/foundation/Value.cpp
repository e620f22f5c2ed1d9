/*
 * Reads a variant as whatever type the caller asks for, converting by the type it holds and
 * falling back to zero, empty text or null instead of failing. Text becomes a number through
 * parseDouble(), which both number readers share.
 */
#include "Value.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace {
// operator[] returns a reference to this for a missing member, so lookups can be chained through
// absent keys.
const Value kNull;

double parseDouble(const std::string& s) {
    double result = 0.0;
    const char* begin = s.data();
    // from_chars does not skip leading spaces itself.
    while (begin < s.data() + s.size() && *begin == ' ')
        ++begin;
    // Parsing stops at the first character that does not fit, so " 12abc" gives 12; with no number
    // at all, result stays 0.
    std::from_chars(begin, s.data() + s.size(), result);
    return result;
}
} // namespace

bool Value::isNumber() const {
    Type t = type();
    return t == Type::Bool || t == Type::Integer || t == Type::Real;
}

bool Value::boolValue() const {
    // Text goes through intValue(), so "0.5" is false while the Real 0.5 below is true.
    if (auto s = string()) return *s == "YES" || *s == "true" || intValue() != 0;
    return doubleValue() != 0.0;
}

int64_t Value::intValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(_v) ? 1 : 0;
    case Type::Integer:
        return std::get<int64_t>(_v);
    case Type::Real:
        // The cast drops the fraction toward zero: -2.7 gives -2.
        return static_cast<int64_t>(std::get<double>(_v));
    case Type::String:
        return static_cast<int64_t>(parseDouble(std::get<std::string>(_v)));
    default:
        return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(_v) ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(std::get<int64_t>(_v));
    case Type::Real:
        return std::get<double>(_v);
    case Type::String:
        return parseDouble(std::get<std::string>(_v));
    // intValue() has no such case and gives 0 for a date.
    case Type::Date:
        return std::get<::Date>(_v).timeIntervalSinceReferenceDate();
    default:
        return 0.0;
    }
}

std::string Value::stringValue() const {
    switch (type()) {
    case Type::String:
        return std::get<std::string>(_v);
    case Type::Bool:
        return std::get<bool>(_v) ? "1" : "0";
    case Type::Integer:
        return std::to_string(std::get<int64_t>(_v));
    case Type::Real:
        // The shortest text that reads back as the same double, so 0.1 gives "0.1".
        return fmt::format("{}", std::get<double>(_v));
    default:
        return "";
    }
}

const Value& Value::operator[](const std::string& key) const {
    if (auto d = dictionary()) {
        auto it = d->find(key);
        if (it != d->end()) return it->second;
    }
    return kNull;
}
