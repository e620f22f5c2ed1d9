#pragma once

#include "Value.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The keyed archives of typed values: one plain value under one key, as a binary property list in
// the archiver's layout:
//   {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {key: UID(1)}, "$objects": ["$null", value]}
// A null value is UID(0), the "$null" entry, with no second object. Only this layout is read back;
// no class records and no object graphs are ever decoded.
class KeyedArchive {
public:
    // Bytes that are not exactly such an archive, or hold no value under the key.
    class DecodeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // std::invalid_argument for a value other than null, a boolean, a number, a text or data.
    static std::vector<uint8_t> archive(const Value& value, const std::string& key);
    static Value unarchive(std::span<const uint8_t> bytes, const std::string& key);
};
