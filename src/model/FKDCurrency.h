#pragma once

#include "FKDCurrencyGenerated.h"

class FKDCurrency : public FKDCurrencyGenerated {
public:
    using FKDCurrencyGenerated::FKDCurrencyGenerated;
};
