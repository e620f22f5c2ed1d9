#pragma once

#include "COfxClient.h"
#include "CSgmlElement.h"

// Lets the parser ask the client's handler whether to go on.
class COfxParseEventHandler : public CSgmlElement::MParseEventHandler {
public:
    explicit COfxParseEventHandler(COfxClient::MEventHandler& handler) : _handler(handler) {}
    bool Progress(unsigned short percent) override { return _handler.Progress(percent); }

private:
    COfxClient::MEventHandler& _handler;
};
