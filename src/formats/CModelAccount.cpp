/*
 * Hands a beginning balance in hundredths to the model as a double.
 */
#include "CModelAccount.h"

#include "RecordConversions.h"

void CModelAccount::SetBeginningBalance(int64_t hundredths) {
    _account->setBeginningBalance(AmountAsDouble(hundredths));
}
