#pragma once

#include "FKDAccountGenerated.h"

class FKDAccount : public FKDAccountGenerated {
public:
    using FKDAccountGenerated::FKDAccountGenerated;
};
