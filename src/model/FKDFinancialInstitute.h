#pragma once

#include "FKDFinancialInstituteGenerated.h"

class FKDFinancialInstitute : public FKDFinancialInstituteGenerated {
public:
    using FKDFinancialInstituteGenerated::FKDFinancialInstituteGenerated;
};
