#pragma once

#include "FKDSplitGenerated.h"

class FKDSplit : public FKDSplitGenerated {
public:
    using FKDSplitGenerated::FKDSplitGenerated;
};
