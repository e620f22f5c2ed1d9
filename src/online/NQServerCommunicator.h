#pragma once

#include "NQCurlLibrary.h"
#include "Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The process's one HTTP client for online banking: posts OFX requests to banks' servers and reads
// the financial-institution directory. Both calls block until the exchange is over; several threads
// may post at once.
class NQServerCommunicator {
public:
    // Answers larger than this end the exchange.
    static constexpr size_t kMaxResponseBytes = 64 << 20;

    static NQServerCommunicator& sharedCommunicator();
    NQServerCommunicator(const NQServerCommunicator&) = delete;
    NQServerCommunicator& operator=(const NQServerCommunicator&) = delete;

    // POSTs an OFX request over HTTP/1.0 and gives the answer's body bytes whatever the status;
    // none when no answer arrived.
    std::optional<std::vector<uint8_t>> postMessageToUrl(const std::string& url,
                                                         const std::vector<uint8_t>& message);
    // GETs a directory page and gives its XML answer as containers; none when no answer arrived or
    // it is not well-formed XML.
    std::optional<Value::Dictionary> postFiUpdateNew(const std::string& url);

    // Trusts the certificates in this PEM file instead of the system's; empty restores the system's.
    void setCertificateAuthorityFile(std::string path);

    static bool isHttps(const std::string& url);

private:
    NQServerCommunicator();

    using Handle = std::unique_ptr<CURL, void (*)(CURL*)>;
    Handle newHandle(const std::string& url, std::vector<uint8_t>& body);
    std::optional<std::vector<uint8_t>> perform(CURL* handle, std::vector<uint8_t>& body);
    std::string certificateAuthorityFile();
    static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlockShare(CURL*, curl_lock_data data, void* self);

    const NQCurlLibrary& _curl;
    // Cookies are shared by every exchange of the process and never written to disk.
    CURLSH* _share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> _shareLocks;
    std::mutex _settingsLock;
    std::string _certificateAuthorityFile;
};
