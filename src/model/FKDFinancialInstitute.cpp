/*
 * Reads and writes the directory's change number as a setting, apart from the institution records.
 */
#include "FKDFinancialInstitute.h"

#include "FKDSetting.h"

int FKDFinancialInstitute::changeNumber() {
    return FKDSetting::intValueForName(kChangeNumberSetting);
}

void FKDFinancialInstitute::setChangeNumber(int changeNumber) {
    FKDSetting::setIntValue(changeNumber, kChangeNumberSetting);
}
