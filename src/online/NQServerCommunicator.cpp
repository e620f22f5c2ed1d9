/*
 * Runs HTTP exchanges through the libcurl functions that NQCurlLibrary loads. Each post makes its
 * own handle in newHandle, adds its own options and blocks in perform, while appendBody collects
 * the answer in a vector local to that post. What the exchanges share is the cookie store, locked
 * by curl through lockShare and unlockShare, and the certificate path under _settingsLock. A
 * changed path takes effect for handles made afterwards. If libcurl could not be loaded, newHandle
 * gives a null handle and the posts return none.
 */
#include "NQServerCommunicator.h"

#include "FKDownloadCancel.h"
#include "Log.h"
#include "NQCXMLResponseParser.h"

#include <cstdlib>
#include <fmt/format.h>
#include <strings.h>
#include <sys/utsname.h>

namespace {
// The Content-Type here replaces the form type that curl would otherwise send with a POST.
constexpr const char* kOfxHeaders[] = {
    "Content-Type: application/x-ofx",
    "Accept: application/x-ofx, */*",
    "Accept-Language: en",
    "Connection: close",
    "User-Agent: Mozilla/5.0 (compatible; MSIE 5.01; Windows 2000; Fenmark 4.0",
};
constexpr long kStallSeconds = 10;
constexpr long kMaxRedirects = 5;

using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

size_t appendBody(char* data, size_t size, size_t count, void* body) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(body);
    size_t length = size * count;
    // A result smaller than `length` makes curl fail the transfer, so perform() gives none instead
    // of a shortened body. The limit counts unpacked bytes, because curl decodes gzip before it
    // calls this.
    if (bytes->size() + length > NQServerCommunicator::kMaxResponseBytes) return 0; // ends the transfer
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// Curl calls it about once a second even while the server is silent, so Cancel ends a stalled
// exchange at once instead of after the stall limit.
int stopWhenCancelled(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Any result but 0 makes curl abort the transfer.
    return FKDownloadCancel::downloadCanceled() ? 1 : 0;
}

// Curl does not copy the list, so the caller must hold it until the exchange is over.
HeaderList ofxHeaders(const NQCurlLibrary& curl) {
    curl_slist* list = nullptr;
    for (const char* header : kOfxHeaders)
        list = curl.slist_append(list, header);
    return HeaderList(list, curl.slist_free_all);
}

// The application, the platform and its version, and the locale.
std::string directoryUserAgent() {
    utsname system{};
    uname(&system);
    const char* locale = std::getenv("LANG");
    // With the system name Linux, release 6.1 and no LANG this gives "Fenmark/4.0 (Linux 6.1; C)".
    return fmt::format("Fenmark/4.0 ({} {}; {})", system.sysname, system.release, locale ? locale : "C");
}
} // namespace

NQServerCommunicator& NQServerCommunicator::sharedCommunicator() {
    // Never freed: worker threads may still post while the process ends.
    static NQServerCommunicator* shared = new NQServerCommunicator;
    return *shared;
}

NQServerCommunicator::NQServerCommunicator() : _curl(NQCurlLibrary::shared()) {
    if (!_curl.loaded()) {
        logWarning(fmt::format("Online banking cannot reach servers: {}", _curl.failure()));
        return;
    }
    // Runs once for the process: the only construction is the static in sharedCommunicator, which
    // C++ initialises under a lock even when several threads arrive together.
    _curl.global_init(CURL_GLOBAL_DEFAULT);
    _share = _curl.share_init();
    _curl.share_setopt(_share, CURLSHOPT_LOCKFUNC, lockShare);
    _curl.share_setopt(_share, CURLSHOPT_UNLOCKFUNC, unlockShare);
    // Curl passes this pointer to both lock functions as `self`.
    _curl.share_setopt(_share, CURLSHOPT_USERDATA, this);
    _curl.share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

void NQServerCommunicator::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    // `data` says which kind of shared data curl is about to touch and picks the mutex for it. The
    // access kind is ignored, so two readers exclude each other too.
    static_cast<NQServerCommunicator*>(self)->_shareLocks[data].lock();
}

void NQServerCommunicator::unlockShare(CURL*, curl_lock_data data, void* self) {
    static_cast<NQServerCommunicator*>(self)->_shareLocks[data].unlock();
}

bool NQServerCommunicator::isHttps(const std::string& url) {
    // Ignores case, so a scheme in capitals counts as https as well.
    return strncasecmp(url.c_str(), "https://", 8) == 0;
}

void NQServerCommunicator::setCertificateAuthorityFile(std::string path) {
    std::lock_guard lock(_settingsLock);
    _certificateAuthorityFile = std::move(path);
}

std::string NQServerCommunicator::certificateAuthorityFile() {
    std::lock_guard lock(_settingsLock);
    // Returns a copy made under the lock, so another thread may change the setting while the
    // caller uses it.
    return _certificateAuthorityFile;
}

// Curl keeps the address of `body`, which must therefore outlive the transfer. The posts declare
// it before the handle, so it is also destroyed after it.
NQServerCommunicator::Handle NQServerCommunicator::newHandle(const std::string& url,
                                                             std::vector<uint8_t>& body) {
    if (!_curl.loaded()) return Handle(nullptr, nullptr);
    Handle handle(_curl.easy_init(), _curl.easy_cleanup);
    if (!handle) return handle;
    CURL* h = handle.get();
    // Curl copies string options such as this one and the certificate path, so the strings need
    // not outlive the call.
    _curl.easy_setopt(h, CURLOPT_URL, url.c_str());
    _curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that went out over https is never redirected to plain http.
    _curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    _curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    _curl.easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    _curl.easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
    _curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kStallSeconds);
    // Together with the next option: a transfer slower than 1 byte a second for 10 seconds is
    // given up. A slow answer that keeps coming is not cut off, as no limit is set on the total
    // time.
    _curl.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    _curl.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // Without this curl may use signals for its timeouts, which does not go together with several
    // threads.
    _curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Curl calls the progress function, and with it the check for Cancel, only while this option
    // is 0.
    _curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    _curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    _curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    _curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string authorities = certificateAuthorityFile();
    if (!authorities.empty()) _curl.easy_setopt(h, CURLOPT_CAINFO, authorities.c_str());
    _curl.easy_setopt(h, CURLOPT_SHARE, _share);
    _curl.easy_setopt(h, CURLOPT_COOKIEFILE, ""); // the cookie engine, in memory only
    _curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    _curl.easy_setopt(h, CURLOPT_WRITEDATA, &body);
    return handle;
}

std::optional<std::vector<uint8_t>> NQServerCommunicator::perform(CURL* handle, std::vector<uint8_t>& body) {
    char error[CURL_ERROR_SIZE] = "";
    _curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    CURLcode result = _curl.easy_perform(handle);
    // An HTTP error status also ends up here, since curl treats it as a success unless told
    // otherwise; the body is then the server's error page.
    if (result == CURLE_OK) return std::move(body);
    logWarning(
        fmt::format("Online banking exchange failed: {}", error[0] ? error : _curl.easy_strerror(result)));
    return std::nullopt;
}

std::optional<std::vector<uint8_t>>
NQServerCommunicator::postMessageToUrl(const std::string& url, const std::vector<uint8_t>& message) {
    std::vector<uint8_t> body;
    Handle handle = newHandle(url, body);
    if (!handle) return std::nullopt;
    HeaderList headers = ofxHeaders(_curl);
    _curl.easy_setopt(handle.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    _curl.easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
    // Curl reads the message from this pointer without copying it, so it must stay unchanged until
    // perform() returns. Setting it also makes the request a POST.
    _curl.easy_setopt(handle.get(), CURLOPT_POSTFIELDS,
                      message.empty() ? "" : reinterpret_cast<const char*>(message.data()));
    // With an explicit size curl does not look for a terminating zero, which the vector does not
    // have.
    _curl.easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(message.size()));
    return perform(handle.get(), body);
}

std::optional<Value::Dictionary> NQServerCommunicator::postFiUpdateNew(const std::string& url) {
    std::vector<uint8_t> body;
    Handle handle = newHandle(url, body);
    if (!handle) return std::nullopt;
    std::string userAgent = directoryUserAgent();
    _curl.easy_setopt(handle.get(), CURLOPT_USERAGENT, userAgent.c_str());
    std::optional<std::vector<uint8_t>> answer = perform(handle.get(), body);
    if (!answer) return std::nullopt;
    return NQCXMLResponseParser(*answer).parse();
}
