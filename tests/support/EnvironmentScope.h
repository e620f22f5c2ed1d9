#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, given nullptr, unsets) an environment variable for a test and restores it afterwards.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentScope() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};
