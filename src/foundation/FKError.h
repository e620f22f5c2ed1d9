#pragma once

#include <string>

// A validation failure for the user: domain, code and a localised description.
struct FKError {
    static constexpr const char* kDomain = "com.quorvane.errors";
    static constexpr int kDuplicate = 1;
    static constexpr int kInvalidValue = 2;

    std::string domain = kDomain;
    int code = 0;
    std::string description;

    static FKError duplicate(std::string description) {
        return {kDomain, kDuplicate, std::move(description)};
    }
    static FKError invalidValue(std::string description) {
        return {kDomain, kInvalidValue, std::move(description)};
    }
    bool operator==(const FKError&) const = default;
};
