#pragma once

#include "FKDTransactionGenerated.h"

class FKDTransaction : public FKDTransactionGenerated {
public:
    using FKDTransactionGenerated::FKDTransactionGenerated;
};
