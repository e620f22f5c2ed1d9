#pragma once

#include "FKDPayeeGenerated.h"

class FKDPayee : public FKDPayeeGenerated {
public:
    using FKDPayeeGenerated::FKDPayeeGenerated;
};
