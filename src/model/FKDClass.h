#pragma once

#include "FKDClassGenerated.h"

class FKDClass : public FKDClassGenerated {
public:
    using FKDClassGenerated::FKDClassGenerated;
};
