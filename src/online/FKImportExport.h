#pragma once

#include <memory>
#include <string>
#include <unordered_set>

class FKDAccount;
class FKDTransaction;

// Turns entries of an imported OFX statement into transactions of an account.
class FKImportExport {
public:
    // The bank transaction ids (FITIDs) that an account's transactions carry.
    using FitIds = std::unordered_set<std::string>;

    static FitIds fitIdsOf(FKDAccount& account);

    // The new, saved transaction of the account for one statement entry, marked cleared and
    // downloaded; nullptr when `accountFitIds` holds its FITID already. The new FITID is stored on the
    // transaction and added to `accountFitIds`. `checkNumber` and `memo` may be null.
    static std::shared_ptr<FKDTransaction> processOfxTransaction(const std::shared_ptr<FKDAccount>& account,
                                                                 FitIds& accountFitIds, const char* date,
                                                                 const char* amount, const char* type,
                                                                 const char* checkNumber, const char* name,
                                                                 const char* memo, const char* fitId);
};
