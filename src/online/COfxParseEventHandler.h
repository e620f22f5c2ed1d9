#pragma once

#include "COfxClient.h"
#include "CSgmlElement.h"

#include <functional>
#include <utility>

// Lets the parser ask the client's handler whether to go on, and hands the client each aggregate read.
class COfxParseEventHandler : public CSgmlElement::MParseEventHandler {
public:
    using AggregateReader = std::function<bool(const CSgmlElement&)>;

    explicit COfxParseEventHandler(COfxClient::MEventHandler& handler, AggregateReader reader = {})
        : _handler(handler), _reader(std::move(reader)) {}
    bool Progress(unsigned short percent) override { return _handler.Progress(percent); }
    bool AggregateRead(const CSgmlElement& aggregate) override { return _reader && _reader(aggregate); }

private:
    COfxClient::MEventHandler& _handler;
    AggregateReader _reader;
};
