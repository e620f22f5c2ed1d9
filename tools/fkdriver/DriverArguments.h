#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A wrong command line: the driver prints the message and the command's usage and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words after the command name: positional arguments, "--name value" options and "--flag" flags.
// A command declares its flags; every other "--name" takes the next word as its value.
class DriverArguments {
public:
    DriverArguments(const std::vector<std::string>& words, const std::set<std::string>& flags);

    // The positional argument at `index`; UsageError when missing.
    const std::string& positional(size_t index, const char* what) const;
    std::optional<std::string> optionalPositional(size_t index) const;
    size_t positionalCount() const { return _positional.size(); }

    std::optional<std::string> option(const std::string& name);
    std::string option(const std::string& name, const std::string& fallback);
    // An option that must be a whole number; UsageError otherwise.
    std::optional<long long> integerOption(const std::string& name);
    bool flag(const std::string& name);

    // UsageError for anything given that the command did not read, or too many positionals.
    void finish(size_t maxPositional) const;

private:
    std::vector<std::string> _positional;
    std::map<std::string, std::string> _options;
    std::set<std::string> _flags;
    std::set<std::string> _read;
};
