#pragma once

#include "PVValuesProxy.h"

// A values proxy that writes nothing until save.
class PVDeferSetValuesProxy : public PVValuesProxy {
public:
    PVDeferSetValuesProxy() : PVValuesProxy(true) {}
};
