#pragma once

#include "Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Property lists, XML or binary, as Values. Booleans, integers, reals, strings, dates, data, arrays and
// dictionaries map one to one; a Value cannot be null there. XML keeps dates to the whole second.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Either format; nothing when the bytes are not a property list or hold a type without a Value
    // (the keyed archives' UIDs).
    static std::optional<Value> fromBytes(std::span<const uint8_t> bytes);
    // Nothing also when the file is missing or unreadable.
    static std::optional<Value> readFile(const std::string& path);
    // std::invalid_argument for what a property list cannot hold: a null value anywhere, a date more
    // than 2^31 seconds from the reference date.
    static std::vector<uint8_t> toBytes(const Value& value, Format format);
    // Written atomically with mode 0600 (AtomicFile); std::system_error on failure.
    static void writeFile(const std::string& path, const Value& value, Format format = Format::Xml);
};
