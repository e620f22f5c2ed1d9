#include "FKDField.h"

#include <algorithm>

FKDField::FKDField(std::string value) {
    if (value.size() <= kInlineCapacity)
        setInline(Kind::ShortText, value.data(), value.size());
    else
        setScalar(Kind::LongText, new std::string(std::move(value)));
}

FKDField FKDField::fromText(std::string_view value) {
    if (value.size() > kInlineCapacity) return FKDField(std::string(value));
    FKDField field;
    field.setInline(Kind::ShortText, value.data(), value.size());
    return field;
}

FKDField::FKDField(std::span<const uint8_t> data) {
    if (data.size() <= kInlineCapacity)
        setInline(Kind::ShortData, data.data(), data.size());
    else
        setScalar(Kind::LongData, new Value::Data(data.begin(), data.end()));
}

FKDField::FKDField(const Value& value) : FKDField() {
    switch (value.type()) {
    case Value::Type::Bool:
        setScalar(Kind::Bool, value.boolValue());
        break;
    case Value::Type::Integer:
        setScalar(Kind::Integer, value.intValue());
        break;
    case Value::Type::Real:
        setScalar(Kind::Real, value.doubleValue());
        break;
    case Value::Type::Date:
        setScalar(Kind::Date, *value.date());
        break;
    case Value::Type::String:
        *this = FKDField(*value.string());
        break;
    case Value::Type::Data:
        *this = FKDField(*value.data());
        break;
    default:
        break;
    }
}

FKDField& FKDField::operator=(const FKDField& other) {
    if (this != &other) *this = FKDField(other);
    return *this;
}

void FKDField::setInline(Kind kind, const void* contents, size_t length) {
    _bytes[kKind] = static_cast<uint8_t>(kind);
    _bytes[kLength] = static_cast<uint8_t>(length);
    if (length > 0) std::memcpy(_bytes + kInline, contents, length);
}

void FKDField::copyHeld(const FKDField& other) {
    if (other.kind() == Kind::LongText)
        setScalar(Kind::LongText, new std::string(*other.scalar<std::string*>()));
    else
        setScalar(Kind::LongData, new Value::Data(*other.scalar<Value::Data*>()));
}

void FKDField::releaseHeld() noexcept {
    if (kind() == Kind::LongText)
        delete scalar<std::string*>();
    else
        delete scalar<Value::Data*>();
    _bytes[kKind] = static_cast<uint8_t>(Kind::Null);
}

std::optional<std::string_view> FKDField::text() const {
    if (kind() == Kind::ShortText)
        return std::string_view(reinterpret_cast<const char*>(_bytes + kInline), _bytes[kLength]);
    if (kind() == Kind::LongText) return *scalar<std::string*>();
    return std::nullopt;
}

std::optional<std::span<const uint8_t>> FKDField::bytes() const {
    if (kind() == Kind::ShortData) return std::span<const uint8_t>(_bytes + kInline, _bytes[kLength]);
    if (kind() == Kind::LongData) return std::span<const uint8_t>(*scalar<Value::Data*>());
    return std::nullopt;
}

Value FKDField::value() const {
    switch (kind()) {
    case Kind::Bool:
        return scalar<bool>();
    case Kind::Integer:
        return scalar<int64_t>();
    case Kind::Real:
        return scalar<double>();
    case Kind::Date:
        return scalar<Date>();
    case Kind::ShortText:
    case Kind::LongText:
        return std::string(*text());
    case Kind::ShortData:
    case Kind::LongData: {
        auto contents = *bytes();
        return Value::Data(contents.begin(), contents.end());
    }
    case Kind::Null:
        break;
    }
    return {};
}

bool FKDField::operator==(const FKDField& other) const {
    if (auto t = text()) return other.text() == t;
    if (auto b = bytes()) {
        auto o = other.bytes();
        return o && std::equal(b->begin(), b->end(), o->begin(), o->end());
    }
    if (kind() != other.kind()) return false;
    switch (kind()) {
    case Kind::Bool:
        return scalar<bool>() == other.scalar<bool>();
    case Kind::Integer:
        return scalar<int64_t>() == other.scalar<int64_t>();
    case Kind::Real:
        return scalar<double>() == other.scalar<double>();
    case Kind::Date:
        return scalar<Date>() == other.scalar<Date>();
    default:
        return true;
    }
}
