#pragma once

#include "LoadedLibrary.h"

#include <curl/curl.h>

// libcurl and what it draws in (TLS, Kerberos, LDAP, SSH: a quarter of the process's libraries, 4-5 MiB
// and 10 ms of every start) are loaded when online banking first talks to a server, not when the
// application starts: most sessions never do. The functions the client calls, by their names in
// libcurl.
class NQCurlLibrary {
public:
    // Loaded on the first call; `loaded()` false, with the reason in `failure()`, when it cannot be.
    static const NQCurlLibrary& shared();
    bool loaded() const { return _library.loaded(); }
    const std::string& failure() const { return _library.failure(); }

    CURLcode (*global_init)(long flags) = nullptr;
    CURLSH* (*share_init)() = nullptr;
    CURLSHcode (*share_setopt)(CURLSH* share, CURLSHoption option, ...) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* handle) = nullptr;
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easy_perform)(CURL* handle) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;

private:
    NQCurlLibrary();

    LoadedLibrary _library;
};
