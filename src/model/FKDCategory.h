#pragma once

#include "FKDCategoryGenerated.h"

class FKDCategory : public FKDCategoryGenerated {
public:
    using FKDCategoryGenerated::FKDCategoryGenerated;
};
