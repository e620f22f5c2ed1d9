#pragma once

#include "FKDFinancialInstituteGenerated.h"

// A bank of the financial-institution directory, with what an OFX request to it needs.
class FKDFinancialInstitute : public FKDFinancialInstituteGenerated {
public:
    using FKDFinancialInstituteGenerated::FKDFinancialInstituteGenerated;

    // The directory's change number, kept as a setting; 0 until a bank list has been stored.
    static int changeNumber();
    static void setChangeNumber(int changeNumber);
};
