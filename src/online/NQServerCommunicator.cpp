#include "NQServerCommunicator.h"

#include "FKDownloadCancel.h"
#include "Log.h"
#include "NQCXMLResponseParser.h"

#include <cstdlib>
#include <fmt/format.h>
#include <strings.h>
#include <sys/utsname.h>

namespace {
constexpr const char* kOfxHeaders[] = {
    "Content-Type: application/x-ofx",
    "Accept: application/x-ofx, */*",
    "Accept-Language: en",
    "Connection: close",
    "User-Agent: Mozilla/5.0 (compatible; MSIE 5.01; Windows 2000; Fenmark 4.0",
};
constexpr long kStallSeconds = 10;
constexpr long kMaxRedirects = 5;

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

size_t appendBody(char* data, size_t size, size_t count, void* body) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(body);
    size_t length = size * count;
    if (bytes->size() + length > NQServerCommunicator::kMaxResponseBytes) return 0; // ends the transfer
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// Curl calls it about once a second even while the server is silent, so Cancel ends a stalled
// exchange at once instead of after the stall limit.
int stopWhenCancelled(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return FKDownloadCancel::downloadCanceled() ? 1 : 0;
}

HeaderList ofxHeaders() {
    curl_slist* list = nullptr;
    for (const char* header : kOfxHeaders)
        list = curl_slist_append(list, header);
    return HeaderList(list, curl_slist_free_all);
}

// The application, the platform and its version, and the locale.
std::string directoryUserAgent() {
    utsname system{};
    uname(&system);
    const char* locale = std::getenv("LANG");
    return fmt::format("Fenmark/4.0 ({} {}; {})", system.sysname, system.release, locale ? locale : "C");
}
} // namespace

NQServerCommunicator& NQServerCommunicator::sharedCommunicator() {
    // Never freed: worker threads may still post while the process ends.
    static NQServerCommunicator* shared = new NQServerCommunicator;
    return *shared;
}

NQServerCommunicator::NQServerCommunicator() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _share = curl_share_init();
    curl_share_setopt(_share, CURLSHOPT_LOCKFUNC, lockShare);
    curl_share_setopt(_share, CURLSHOPT_UNLOCKFUNC, unlockShare);
    curl_share_setopt(_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

void NQServerCommunicator::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<NQServerCommunicator*>(self)->_shareLocks[data].lock();
}

void NQServerCommunicator::unlockShare(CURL*, curl_lock_data data, void* self) {
    static_cast<NQServerCommunicator*>(self)->_shareLocks[data].unlock();
}

bool NQServerCommunicator::isHttps(const std::string& url) {
    return strncasecmp(url.c_str(), "https://", 8) == 0;
}

void NQServerCommunicator::setCertificateAuthorityFile(std::string path) {
    std::lock_guard lock(_settingsLock);
    _certificateAuthorityFile = std::move(path);
}

std::string NQServerCommunicator::certificateAuthorityFile() {
    std::lock_guard lock(_settingsLock);
    return _certificateAuthorityFile;
}

NQServerCommunicator::Handle NQServerCommunicator::newHandle(const std::string& url,
                                                             std::vector<uint8_t>& body) {
    Handle handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) return handle;
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that went out over https is never redirected to plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kStallSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string authorities = certificateAuthorityFile();
    if (!authorities.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt(h, CURLOPT_SHARE, _share);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // the cookie engine, in memory only
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    return handle;
}

std::optional<std::vector<uint8_t>> NQServerCommunicator::perform(CURL* handle, std::vector<uint8_t>& body) {
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) return std::move(body);
    logWarning(
        fmt::format("Online banking exchange failed: {}", error[0] ? error : curl_easy_strerror(result)));
    return std::nullopt;
}

std::optional<std::vector<uint8_t>>
NQServerCommunicator::postMessageToUrl(const std::string& url, const std::vector<uint8_t>& message) {
    std::vector<uint8_t> body;
    Handle handle = newHandle(url, body);
    if (!handle) return std::nullopt;
    HeaderList headers = ofxHeaders();
    curl_easy_setopt(handle.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS,
                     message.empty() ? "" : reinterpret_cast<const char*>(message.data()));
    curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(message.size()));
    return perform(handle.get(), body);
}

std::optional<Value::Dictionary> NQServerCommunicator::postFiUpdateNew(const std::string& url) {
    std::vector<uint8_t> body;
    Handle handle = newHandle(url, body);
    if (!handle) return std::nullopt;
    std::string userAgent = directoryUserAgent();
    curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, userAgent.c_str());
    std::optional<std::vector<uint8_t>> answer = perform(handle.get(), body);
    if (!answer) return std::nullopt;
    return NQCXMLResponseParser(*answer).parse();
}
