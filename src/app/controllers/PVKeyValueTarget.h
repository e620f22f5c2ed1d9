#pragma once

#include "Value.h"

#include <string>

// An object whose values a panel reads and writes by key.
class PVKeyValueTarget {
public:
    virtual ~PVKeyValueTarget() = default;
    virtual Value valueForKey(const std::string& key) const = 0;
    // A null value clears the key.
    virtual void setValueForKey(const Value& value, const std::string& key) = 0;
};
