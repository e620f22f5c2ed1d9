/*
 * Opens a library with dlopen and looks up symbols in it, keeping the text of the first failure
 * only.
 */
#include "LoadedLibrary.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char* name) : _name(name) {
    _handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) _failure = dlerror();
}

void* LoadedLibrary::address(const char* symbol) {
    if (!_handle) return nullptr;
    void* found = dlsym(_handle, symbol);
    if (!found && _failure.empty()) _failure = _name + " lacks " + symbol;
    return found;
}
