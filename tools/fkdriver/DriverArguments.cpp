/*
 * Splits the command line into positionals, options and flags, then hands them out by index or
 * name. Every option or flag lookup is noted in _read, so finish can refuse what the command never
 * asked about. A command therefore makes all its lookups first and calls finish after them.
 */
#include "DriverArguments.h"

#include <charconv>

DriverArguments::DriverArguments(const std::vector<std::string>& words, const std::set<std::string>& flags) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A bare "--" and words with a single dash, such as "-5", count as positionals.
        if (w.size() > 2 && w.starts_with("--")) {
            std::string name = w.substr(2);
            if (flags.count(name)) {
                _flags.insert(name);
            } else {
                if (i + 1 >= words.size()) throw UsageError("option " + w + " needs a value");
                // The next word is taken whatever it looks like: "--from --to" gives from the
                // value "--to". A repeated option keeps its last value.
                _options[name] = words[++i];
            }
        } else {
            _positional.push_back(w);
        }
    }
}

const std::string& DriverArguments::positional(size_t index, const char* what) const {
    if (index >= _positional.size()) throw UsageError(std::string("missing ") + what);
    return _positional[index];
}

std::optional<std::string> DriverArguments::optionalPositional(size_t index) const {
    if (index >= _positional.size()) return std::nullopt;
    return _positional[index];
}

std::optional<std::string> DriverArguments::option(const std::string& name) {
    // Noted even when the option is absent, since what counts is that the command knows the name.
    _read.insert(name);
    auto it = _options.find(name);
    if (it == _options.end()) return std::nullopt;
    return it->second;
}

std::string DriverArguments::option(const std::string& name, const std::string& fallback) {
    return option(name).value_or(fallback);
}

std::optional<long long> DriverArguments::integerOption(const std::string& name) {
    auto text = option(name);
    if (!text) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that is no digit, so "12x" is caught by the end
    // check and an empty value by the error code.
    if (ec != std::errc() || end != text->data() + text->size())
        throw UsageError("--" + name + " needs a whole number");
    return value;
}

bool DriverArguments::flag(const std::string& name) {
    _read.insert(name);
    return _flags.count(name) > 0;
}

void DriverArguments::finish(size_t maxPositional) const {
    for (const auto& [name, value] : _options)
        if (!_read.count(name)) throw UsageError("unknown option --" + name);
    for (const auto& name : _flags)
        if (!_read.count(name)) throw UsageError("unknown option --" + name);
    if (_positional.size() > maxPositional) throw UsageError("too many arguments");
}
