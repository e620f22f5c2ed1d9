#pragma once

#include "Value.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// One column's value inside a record. A record holds one per column and is read far more often than
// written, so a field takes 16 bytes (a Value takes 56): scalars, and texts and data of up to 14 bytes
// (payees, memos, identifiers) inline, longer ones on the heap. The fields a balance or a report reads
// share few cache lines, and most records need no allocation beyond their fields.
class FKDField {
public:
    FKDField() noexcept { _bytes[kKind] = static_cast<uint8_t>(Kind::Null); }
    explicit FKDField(bool value) noexcept { setScalar(Kind::Bool, value); }
    explicit FKDField(int64_t value) noexcept { setScalar(Kind::Integer, value); }
    explicit FKDField(double value) noexcept { setScalar(Kind::Real, value); }
    explicit FKDField(Date value) noexcept { setScalar(Kind::Date, value); }
    explicit FKDField(std::string value);
    // A text read where it lies, copied into the field.
    static FKDField fromText(std::string_view value);
    explicit FKDField(std::span<const uint8_t> data);
    explicit FKDField(const Value::Data& data) : FKDField(std::span<const uint8_t>(data)) {}
    // Arrays and dictionaries are no column values: they become null.
    explicit FKDField(const Value& value);
    // Records copy, move and drop their fields wholesale: scalars and inline contents are plain bytes.
    FKDField(const FKDField& other) {
        if (other.onHeap())
            copyHeld(other);
        else
            std::memcpy(_bytes, other._bytes, sizeof(_bytes));
    }
    FKDField(FKDField&& other) noexcept { take(other); }
    FKDField& operator=(const FKDField& other);
    FKDField& operator=(FKDField&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~FKDField() { release(); }

    Value value() const;
    bool isNull() const { return kind() == Kind::Null; }

    // The lenient readers of Value, with the stored types answered inline.
    bool boolValue() const { return kind() == Kind::Bool ? scalar<bool>() : value().boolValue(); }
    int64_t intValue() const { return kind() == Kind::Integer ? scalar<int64_t>() : value().intValue(); }
    double doubleValue() const { return kind() == Kind::Real ? scalar<double>() : value().doubleValue(); }
    std::string stringValue() const {
        if (auto t = text()) return std::string(*t);
        return value().stringValue();
    }

    // Strict readers: nothing when the field holds another type. Views are valid until the field
    // changes.
    std::optional<Date> date() const {
        if (kind() == Kind::Date) return scalar<Date>();
        return std::nullopt;
    }
    std::optional<std::string_view> text() const;
    std::optional<std::span<const uint8_t>> bytes() const;

    // Equal types and contents, as Values compare.
    bool operator==(const FKDField& other) const;

private:
    enum class Kind : uint8_t { Null, Bool, Integer, Real, Date, ShortText, LongText, ShortData, LongData };
    // Byte 0 holds the kind, byte 1 the length of inline contents, which fill bytes 2 to 15; scalars
    // and the pointers to long contents take bytes 8 to 15.
    static constexpr size_t kKind = 0, kLength = 1, kInline = 2, kPayload = 8;
    static constexpr size_t kInlineCapacity = 16 - kInline;

    Kind kind() const { return static_cast<Kind>(_bytes[kKind]); }
    template <class T> T scalar() const {
        T value;
        std::memcpy(&value, _bytes + kPayload, sizeof(T));
        return value;
    }
    template <class T> void setScalar(Kind kind, T value) {
        _bytes[kKind] = static_cast<uint8_t>(kind);
        std::memcpy(_bytes + kPayload, &value, sizeof(T));
    }
    void setInline(Kind kind, const void* contents, size_t length);
    bool onHeap() const { return kind() == Kind::LongText || kind() == Kind::LongData; }
    void copyHeld(const FKDField& other);
    void take(FKDField& other) noexcept {
        std::memcpy(_bytes, other._bytes, sizeof(_bytes));
        other._bytes[kKind] = static_cast<uint8_t>(Kind::Null);
    }
    void release() noexcept {
        if (onHeap()) releaseHeld();
    }
    void releaseHeld() noexcept;

    alignas(8) uint8_t _bytes[16];
};
