#include "NQCurlLibrary.h"

#include <dlfcn.h>

namespace {
// The name of the library's ABI, which its development package links against too.
constexpr const char* kLibraryName = "libcurl.so.4";
} // namespace

const NQCurlLibrary& NQCurlLibrary::shared() {
    // Never unloaded: worker threads may still post while the process ends.
    static auto* library = new NQCurlLibrary;
    return *library;
}

NQCurlLibrary::NQCurlLibrary() {
    _library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!_library) {
        _failure = dlerror();
        return;
    }
    _loaded = true;
    find(global_init, "curl_global_init");
    find(share_init, "curl_share_init");
    find(share_setopt, "curl_share_setopt");
    find(easy_init, "curl_easy_init");
    find(easy_cleanup, "curl_easy_cleanup");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_perform, "curl_easy_perform");
    find(easy_strerror, "curl_easy_strerror");
    find(slist_append, "curl_slist_append");
    find(slist_free_all, "curl_slist_free_all");
}

template <class F> void NQCurlLibrary::find(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(_library, name));
    if (function) return;
    _loaded = false;
    _failure = std::string(kLibraryName) + " lacks " + name;
}
