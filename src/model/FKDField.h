#pragma once

#include "Value.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// One column's value inside a record. A record holds one per column and is read far more often than
// written, so a field takes 9 bytes, unaligned (a Value takes 56): a kind byte, then scalars, and texts
// and data of up to 8 bytes (uids, short memos) inline; longer ones lie on the heap behind their
// length and a count of the fields that share them, as copies do instead of copying the bytes. The
// fields a balance or a report reads share few cache lines.
class FKDField {
public:
    // Texts and data longer than this lie on the heap.
    static constexpr size_t kInlineCapacity = 8;

    FKDField() noexcept { setKind(Kind::Null); }
    explicit FKDField(bool value) noexcept { setScalar(Kind::Bool, value); }
    explicit FKDField(int64_t value) noexcept { setScalar(Kind::Integer, value); }
    explicit FKDField(double value) noexcept { setScalar(Kind::Real, value); }
    explicit FKDField(Date value) noexcept { setScalar(Kind::Date, value); }
    explicit FKDField(const std::string& value) : FKDField() {
        setContents(Kind::ShortText, Kind::LongText, value.data(), value.size());
    }
    // A text read where it lies, copied into the field.
    static FKDField fromText(std::string_view value);
    explicit FKDField(std::span<const uint8_t> data) : FKDField() {
        setContents(Kind::ShortData, Kind::LongData, data.data(), data.size());
    }
    explicit FKDField(const Value::Data& data) : FKDField(std::span<const uint8_t>(data)) {}
    // Arrays and dictionaries are no column values: they become null.
    explicit FKDField(const Value& value);
    // Records copy, move and drop their fields wholesale: scalars and inline contents are plain bytes,
    // long contents are shared.
    FKDField(const FKDField& other) noexcept {
        std::memcpy(_bytes, other._bytes, sizeof(_bytes));
        if (onHeap()) held()->sharers.fetch_add(1, std::memory_order_relaxed);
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
    // Byte 0 holds the kind in its low half and the length of inline contents in its high half;
    // bytes 1 to 8 hold a scalar, inline contents or the pointer to long contents.
    static constexpr size_t kPayload = 1;
    // Long contents, in one allocation with their bytes after them. The count is atomic as the
    // classes' initial fields are copied on every thread.
    struct Held {
        std::atomic<uint32_t> sharers;
        uint32_t length;
        const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    };

    Kind kind() const { return static_cast<Kind>(_bytes[0] & 0x0f); }
    size_t inlineLength() const { return _bytes[0] >> 4; }
    void setKind(Kind kind) { _bytes[0] = static_cast<uint8_t>(kind); }
    template <class T> T scalar() const {
        T value;
        std::memcpy(&value, _bytes + kPayload, sizeof(T));
        return value;
    }
    template <class T> void setScalar(Kind kind, T value) {
        setKind(kind);
        std::memcpy(_bytes + kPayload, &value, sizeof(T));
    }
    void setContents(Kind shortKind, Kind longKind, const void* contents, size_t length);
    std::span<const uint8_t> contents() const;
    bool onHeap() const { return kind() == Kind::LongText || kind() == Kind::LongData; }
    Held* held() const { return scalar<Held*>(); }
    void take(FKDField& other) noexcept {
        std::memcpy(_bytes, other._bytes, sizeof(_bytes));
        other.setKind(Kind::Null);
    }
    void release() noexcept {
        if (onHeap()) releaseHeld();
    }
    void releaseHeld() noexcept;

    uint8_t _bytes[9];
};
