#pragma once

#include "CUID.h"
#include "Date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class FKDAccount;
class FKDTransaction;

// Turns entries of an imported OFX statement into transactions of an account.
class FKImportExport {
public:
    // The bank transaction ids (FITIDs) that an account's transactions carry.
    using FitIds = std::unordered_set<std::string>;

    static FitIds fitIdsOf(FKDAccount& account);

    // What the entries of one import share, looked up once for the whole file instead of once per
    // entry: the identifiers of the built-in types.
    struct Lookups {
        std::unordered_map<const CUID*, int64_t> typeIdentifiers;
    };

    // The new, saved transaction of the account for one statement entry, marked cleared and
    // downloaded; nullptr when `accountFitIds` holds its FITID. `date` and `amount` read as an OFX date
    // and amount, as the importer refuses a file that holds other texts; `checkNumber`, `name` and
    // `memo` may be null. `lookups` are those of the import that the entry belongs to.
    static std::shared_ptr<FKDTransaction>
    processOfxTransaction(const std::shared_ptr<FKDAccount>& account, const FitIds& accountFitIds,
                          Lookups& lookups, const char* date, const char* amount, const char* type,
                          const char* checkNumber, const char* name, const char* memo, const char* fitId);
};
