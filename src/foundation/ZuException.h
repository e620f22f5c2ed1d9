#pragma once

#include <stdexcept>
#include <string>

// "SQLite Exception": a database error with SQLite's message as its reason.
class ZuException : public std::runtime_error {
public:
    static constexpr const char* kName = "SQLite Exception";

    ZuException(std::string reason, int resultCode);

    const std::string& name() const { return _name; }
    const std::string& reason() const { return _reason; }
    int resultCode() const { return _resultCode; }

private:
    std::string _name = kName;
    std::string _reason;
    int _resultCode;
};
