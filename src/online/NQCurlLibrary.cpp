#include "NQCurlLibrary.h"

const NQCurlLibrary& NQCurlLibrary::shared() {
    // Never freed: worker threads may still post while the process ends.
    static auto* library = new NQCurlLibrary;
    return *library;
}

// By the name of the library's ABI, which its development package links against too.
NQCurlLibrary::NQCurlLibrary() : _library("libcurl.so.4") {
    _library.find(global_init, "curl_global_init");
    _library.find(share_init, "curl_share_init");
    _library.find(share_setopt, "curl_share_setopt");
    _library.find(easy_init, "curl_easy_init");
    _library.find(easy_cleanup, "curl_easy_cleanup");
    _library.find(easy_setopt, "curl_easy_setopt");
    _library.find(easy_perform, "curl_easy_perform");
    _library.find(easy_strerror, "curl_easy_strerror");
    _library.find(slist_append, "curl_slist_append");
    _library.find(slist_free_all, "curl_slist_free_all");
}
