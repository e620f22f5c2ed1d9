#pragma once

#include "COfxClient.h"
#include "CSgmlElement.h"

// Lets the generator ask the client's handler whether to go on.
class COfxGenerateEventHandler : public CSgmlElement::MGenerateEventHandler {
public:
    explicit COfxGenerateEventHandler(COfxClient::MEventHandler& handler) : _handler(handler) {}
    bool Progress(unsigned short percent) override { return _handler.Progress(percent); }

private:
    COfxClient::MEventHandler& _handler;
};
