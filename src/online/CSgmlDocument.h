#pragma once

#include "CSgmlElement.h"

// The root element of a parsed message; it keeps the error met anywhere in its tree.
class CSgmlDocument : public CSgmlElement {
public:
    enum Error { kStopped = 2, kMissing = 3, kMalformed = 4 };

    CSgmlDocument() { BecomeDocument(); }
    ~CSgmlDocument();

    // Parses a whole message, from its first tag to the root's closing tag. The document keeps a copy
    // of the message's bytes, so it may outlive the stream.
    bool Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);
    // The same without the copy: the texts stay in the stream's bytes, which must outlive the document
    // unchanged. A long statement is megabytes that would be copied only to be read once.
    bool ParseInPlace(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);

    int ErrorCode() const { return _errorCode; }
    const std::string& ErrorText() const { return _errorText; }
    // The error is bookkeeping, so lookups in a const tree record theirs.
    void SetError(int code, std::string_view text) const;

private:
    bool ParseMessage(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler, bool copy);
    bool ParseRoot(Cursor& cursor, const CSgmlTagTable& table, MParseEventHandler& handler);

    CSgmlElementPool _pool; // the elements that Parse makes
    mutable int _errorCode = 0;
    mutable std::string _errorText;
};
