#pragma once

#include <stdexcept>
#include <string>

// A broken programming assumption, carrying its fixed text. Thrown, never abort(): it is caught where a
// user action begins.
class InternalInconsistencyException : public std::logic_error {
public:
    explicit InternalInconsistencyException(const std::string& reason) : std::logic_error(reason) {}

    std::string reason() const { return what(); }
};

// Throws InternalInconsistencyException with `reason` unless `condition` holds.
inline void assertThat(bool condition, const std::string& reason) {
    if (!condition) throw InternalInconsistencyException(reason);
}
// The same for a fixed text, which then becomes a string only when it is thrown: assertions guard
// every record access.
inline void assertThat(bool condition, const char* reason) {
    if (!condition) throw InternalInconsistencyException(reason);
}
