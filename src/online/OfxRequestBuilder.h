#pragma once

#include "COfxClient.h"
#include "Stream.h"

#include <string>
#include <string_view>

// Writes an OFX 1.02 request: the header, then the body on one line with nothing between the tags.
// Every value is escaped and written in Windows-1252, the character set that the header declares.
class OfxRequestBuilder {
public:
    explicit OfxRequestBuilder(Stream& stream) : _stream(stream) {}

    // The header, "<OFX>" and the signon.
    void Begin(const COfxClient::SignOn& signOn);
    void WriteStatementRequest(bool creditCard, const std::string& bankId, const std::string& accountId,
                               const std::string& accountType, const std::string& startDate);
    void WriteAccountInfoRequest();
    void WriteProfileRequest(const std::string& profileDate);
    void End();

    // False when a write failed.
    bool Succeeded() const { return _succeeded; }

    // `value` with "&", "<" and ">" as entities and a blank at either end as "&nbsp;", so that the
    // reading side, which trims blanks, keeps it.
    static std::string Escaped(std::string_view value);

private:
    void Raw(const char* text);
    void Open(const char* tag);
    void Close(const char* tag);
    void Element(const char* tag, std::string_view value);
    void TransactionUid();

    Stream& _stream;
    bool _succeeded = true;
};
