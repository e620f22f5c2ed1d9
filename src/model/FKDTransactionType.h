#pragma once

#include "FKDTransactionTypeGenerated.h"

class FKDTransactionType : public FKDTransactionTypeGenerated {
public:
    using FKDTransactionTypeGenerated::FKDTransactionTypeGenerated;
};
