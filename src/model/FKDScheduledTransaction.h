#pragma once

#include "FKDScheduledTransactionGenerated.h"

class FKDScheduledTransaction : public FKDScheduledTransactionGenerated {
public:
    using FKDScheduledTransactionGenerated::FKDScheduledTransactionGenerated;
};
