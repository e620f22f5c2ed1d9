#pragma once

#include "Date.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A property-list style value: what numbers, texts, dates, data, arrays and dictionaries are in
// settings, defaults, property-list files and record initial values.
class Value {
public:
    using Data = std::vector<uint8_t>;
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;
    enum class Type { Null, Bool, Integer, Real, String, Date, Data, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : _v(v) {}
    Value(int v) : _v(static_cast<int64_t>(v)) {}
    Value(int64_t v) : _v(v) {}
    Value(double v) : _v(v) {}
    Value(const char* v) : _v(std::string(v)) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(::Date v) : _v(v) {}
    Value(Data v) : _v(std::move(v)) {}
    Value(Array v) : _v(std::move(v)) {}
    Value(Dictionary v) : _v(std::move(v)) {}

    Type type() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const;

    // Lenient readers, as a number object answers: numbers convert, texts parse, anything else is 0.
    bool boolValue() const;
    int64_t intValue() const;
    double doubleValue() const;
    // The text of a string; numbers in their plain decimal form; anything else "".
    std::string stringValue() const;

    // Strict readers: nullptr when the value holds another type.
    const std::string* string() const { return std::get_if<std::string>(&_v); }
    const ::Date* date() const { return std::get_if<::Date>(&_v); }
    const Data* data() const { return std::get_if<Data>(&_v); }
    const Array* array() const { return std::get_if<Array>(&_v); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&_v); }
    Array* array() { return std::get_if<Array>(&_v); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&_v); }

    // Dictionary member, or a null value when absent or not a dictionary.
    const Value& operator[](const std::string& key) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ::Date, Data, Array, Dictionary> _v;
};
