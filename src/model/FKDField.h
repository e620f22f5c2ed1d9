#pragma once

#include "Value.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

// One column's value inside a record. A record holds one per column and is read far more often than
// written, so a field takes 16 bytes (a Value takes 56) and keeps texts and data on the heap: the
// fields a balance or a report reads share few cache lines.
class FKDField {
public:
    FKDField() = default;
    explicit FKDField(bool value) : _v(value) {}
    explicit FKDField(int64_t value) : _v(value) {}
    explicit FKDField(double value) : _v(value) {}
    explicit FKDField(Date value) : _v(value) {}
    explicit FKDField(std::string value) : _v(std::make_unique<std::string>(std::move(value))) {}
    explicit FKDField(Value::Data value) : _v(std::make_unique<Value::Data>(std::move(value))) {}
    // Arrays and dictionaries are no column values: they become null.
    explicit FKDField(const Value& value);

    Value value() const;
    bool isNull() const { return std::holds_alternative<std::monostate>(_v); }

    // The lenient readers of Value, with the stored types answered inline.
    bool boolValue() const {
        if (auto b = std::get_if<bool>(&_v)) return *b;
        return value().boolValue();
    }
    int64_t intValue() const {
        if (auto i = std::get_if<int64_t>(&_v)) return *i;
        return value().intValue();
    }
    double doubleValue() const {
        if (auto d = std::get_if<double>(&_v)) return *d;
        return value().doubleValue();
    }
    std::string stringValue() const {
        if (auto s = string()) return *s;
        return value().stringValue();
    }

    // Strict readers: nothing when the field holds another type.
    std::optional<Date> date() const {
        if (auto d = std::get_if<Date>(&_v)) return *d;
        return std::nullopt;
    }
    const std::string* string() const {
        auto s = std::get_if<std::unique_ptr<std::string>>(&_v);
        return s ? s->get() : nullptr;
    }
    const Value::Data* data() const {
        auto d = std::get_if<std::unique_ptr<Value::Data>>(&_v);
        return d ? d->get() : nullptr;
    }

    // Equal types and contents, as Values compare.
    bool operator==(const FKDField& other) const;

private:
    std::variant<std::monostate, bool, int64_t, double, Date, std::unique_ptr<std::string>,
                 std::unique_ptr<Value::Data>>
        _v;
};
