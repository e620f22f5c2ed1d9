#pragma once

#include "FKDColumn.h"
#include "FKDField.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The value of an integer or flag column as a record holds it: a flag in one byte and an integer in
// five (a byte that tells null, then its 32 bits), where a field takes nine; most columns of a
// transaction are such. Each holds what its column's row will: a value of another type is kept as the
// column binds it, and null stays null.
class FKDNarrowValue {
public:
    static bool holds(FKDColumnType type) {
        return type == FKDColumnType::Integer || type == FKDColumnType::Flag;
    }
    static size_t size(FKDColumnType type) { return type == FKDColumnType::Flag ? 1 : 5; }

    static bool isNull(const uint8_t* at) { return at[0] == kNull; }
    // Null reads as 0, as the column's reader gives it.
    static int32_t read(FKDColumnType type, const uint8_t* at) {
        if (type == FKDColumnType::Flag) return at[0] == kTrue;
        if (isNull(at)) return 0;
        int32_t value;
        std::memcpy(&value, at + 1, sizeof value);
        return value;
    }
    static FKDField field(FKDColumnType type, const uint8_t* at) {
        if (isNull(at)) return FKDField();
        if (type == FKDColumnType::Flag) return FKDField(at[0] == kTrue);
        return FKDField(int64_t{read(type, at)});
    }
    // Makes every value of `bytes` null.
    static void clear(uint8_t* at, size_t bytes) { std::memset(at, kNull, bytes); }
    static void store(FKDColumnType type, uint8_t* at, const FKDField& value) {
        if (value.isNull())
            clear(at, size(type));
        else if (type == FKDColumnType::Flag)
            at[0] = value.boolValue() ? kTrue : kFalse;
        else
            storeInteger(at, static_cast<int32_t>(value.intValue()));
    }
    // A value read from its row or set by a typed setter; a flag as 0 or 1.
    static void store(FKDColumnType type, uint8_t* at, int32_t value) {
        if (type == FKDColumnType::Flag)
            at[0] = value != 0 ? kTrue : kFalse;
        else
            storeInteger(at, value);
    }
    static bool equal(FKDColumnType type, const uint8_t* a, const uint8_t* b) {
        return std::memcmp(a, b, size(type)) == 0;
    }

private:
    // The first byte: a flag's value or null; an integer's null byte is kFalse while it holds one.
    static constexpr uint8_t kFalse = 0, kTrue = 1, kNull = 2;
    static void storeInteger(uint8_t* at, int32_t value) {
        at[0] = kFalse;
        std::memcpy(at + 1, &value, sizeof value);
    }
};
