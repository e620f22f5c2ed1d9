#pragma once

#include "COfxSgmlTagTable.h"
#include "CSgmlDocument.h"
#include "ReadOnlyMemoryStream.h"

#include <string>

// A parse or generate handler that goes on for `calls` calls and then asks to stop.
class CountingSgmlHandler : public CSgmlElement::MParseEventHandler,
                            public CSgmlElement::MGenerateEventHandler {
public:
    explicit CountingSgmlHandler(int calls = 1 << 30) : _left(calls) {}
    bool Progress(unsigned short) override { return _left-- > 0; }

private:
    int _left;
};

// Parses `text` with the OFX tag table into `document`.
inline bool parseSgml(const std::string& text, CSgmlDocument& document, int progressCalls = 1 << 30) {
    ReadOnlyMemoryStream stream(text.data(), text.size());
    CountingSgmlHandler handler(progressCalls);
    return document.Parse(stream, COfxSgmlTagTable(), handler);
}
