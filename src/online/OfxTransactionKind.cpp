/*
 * Sorts a bank statement entry into one of four built-in types, by sign first and then by type
 * text, and fetches a built-in type's record.
 */
#include "OfxTransactionKind.h"

#include "FKDAccount.h"
#include "InternalInconsistencyException.h"

OfxTransactionKind ofxTransactionKind(int64_t hundredths, const std::string& type,
                                      const std::string& checkNumber) {
    if (hundredths >= 0) return {&kTransTypeDepositUID};
    if (type == "ATM") return {&kTransTypeATMUID};
    // A DEBIT needs a valid check number to count as a check; CHECK text is enough alone.
    if (type == "CHECK" || (type == "DEBIT" && FKDAccount::isValidCheckNumber(checkNumber)))
        return {&kTransTypeCheckUID, FKDAccount::checkNumberValue(checkNumber)};
    return {&kTransTypeWithdrawalUID};
}

FKDTransactionType::Pointer builtInTransactionType(const CUID& uid) {
    auto type = FKDTransactionType::findFirstByUid(UID_ToData(uid));
    assertThat(type != nullptr, "Built-in transaction types should always exist");
    return type;
}
