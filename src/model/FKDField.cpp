/*
 * Builds, shares, compares and reads back the 9-byte column values of records. The kind in the low
 * half of byte 0 decides how the eight bytes after it are read: as a scalar, as inline contents or
 * as a pointer to a counted heap block. setContents chooses between the last two by length,
 * contents() hides that choice from the readers, and releaseHeld gives up one share of a block.
 */
#include "FKDField.h"

#include <algorithm>
#include <cstddef>
#include <new>

FKDField FKDField::fromText(std::string_view value) {
    FKDField field;
    field.setContents(Kind::ShortText, Kind::LongText, value.data(), value.size());
    return field;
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

// The temporary takes its own share of a long block before the move assignment releases this
// field's old one, so the count of a block that both fields already share cannot drop to zero in
// between.
FKDField& FKDField::operator=(const FKDField& other) {
    if (this != &other) *this = FKDField(other);
    return *this;
}

// Expects a field that holds no block, since an old one is not released here. A text of 5 bytes
// gets the first byte 0x55: length 5 in the high half, ShortText (5) in the low half.
void FKDField::setContents(Kind shortKind, Kind longKind, const void* contents, size_t length) {
    if (length <= kInlineCapacity) {
        _bytes[0] = static_cast<uint8_t>(static_cast<uint8_t>(shortKind) | length << 4);
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (length > 0) std::memcpy(_bytes + kPayload, contents, length);
        return;
    }
    // If this allocation throws, the field still has the Null kind from its constructor, so its
    // destructor finds no block to release.
    void* block = ::operator new(sizeof(Held) + length);
    std::memcpy(static_cast<std::byte*>(block) + sizeof(Held), contents, length);
    setScalar(longKind, new (block) Held{{1}, static_cast<uint32_t>(length)});
}

std::span<const uint8_t> FKDField::contents() const {
    if (!onHeap()) return {_bytes + kPayload, inlineLength()};
    return {held()->bytes(), held()->length};
}

void FKDField::releaseHeld() noexcept {
    Held* contents = held();
    setKind(Kind::Null);
    // The count before the subtraction is returned, so 1 means this was the last sharer.
    if (contents->sharers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        contents->~Held();
        ::operator delete(contents);
    }
}

std::optional<std::string_view> FKDField::text() const {
    if (kind() != Kind::ShortText && kind() != Kind::LongText) return std::nullopt;
    auto held = contents();
    return std::string_view(reinterpret_cast<const char*>(held.data()), held.size());
}

std::optional<std::span<const uint8_t>> FKDField::bytes() const {
    if (kind() != Kind::ShortData && kind() != Kind::LongData) return std::nullopt;
    return contents();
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

// Contents are compared by bytes, while a Bool true and an Integer 1 differ by kind. Two nulls are
// equal, and a Real holding NaN is unequal even to itself.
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

// Fields lie unaligned in a record, and so do their pointers to long contents: the leak checker of
// the sanitised builds looks at unaligned words too, or the records a process leaves allocated at
// its exit would seem to have lost their texts.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
    return "use_unaligned=1";
}
