#pragma once

#include <string>

// A shared library opened by its name when first needed rather than linked: what few sessions use
// (online banking, stored passwords) then costs the others neither the start's linking nor its
// resident pages. Never closed, as threads may still call into it while the process ends.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* name);
    LoadedLibrary(const LoadedLibrary&) = delete;

    // False, with the reason in `failure()`, when the library or one of the functions asked for is
    // missing.
    bool loaded() const { return _failure.empty(); }
    const std::string& failure() const { return _failure; }

    // The function of that name; nullptr, and the library not loaded, when it is missing.
    template <class F> void find(F& function, const char* symbol) {
        function = reinterpret_cast<F>(address(symbol));
    }

private:
    void* address(const char* symbol);

    std::string _name;
    void* _handle = nullptr;
    std::string _failure;
};
