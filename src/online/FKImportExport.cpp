/*
 * Turns parsed statement entries into saved transactions of one account. The caller collects the
 * account's FITIDs once, before the first entry, and passes that same set and one Lookups with
 * each entry, so an entry is tested against the account as it was when the set was made.
 */
#include "FKImportExport.h"

#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDTransaction.h"
#include "OfxAmount.h"
#include "OfxDateTime.h"
#include "OfxTransactionKind.h"

#include <cstdlib>

FKImportExport::FitIds FKImportExport::fitIdsOf(FKDAccount& account) {
    FitIds fitIds;
    for (const auto& transaction : account.transactions()) {
        Value fitId = transaction->valueAt(FKDTransaction::kFitId);
        // A transaction whose FITID is not text adds nothing to the set, so it can't make an entry
        // count as already there.
        if (const std::string* text = fitId.string()) fitIds.insert(*text);
    }
    return fitIds;
}

std::shared_ptr<FKDTransaction>
FKImportExport::processOfxTransaction(const std::shared_ptr<FKDAccount>& account, const FitIds& accountFitIds,
                                      Lookups& lookups, const char* date, const char* amount,
                                      const char* type, const char* checkNumber, const char* name,
                                      const char* memo, const char* fitId) {
    // The new FITID is not added to the set, so two entries of one import that share a FITID both
    // become transactions.
    if (accountFitIds.contains(fitId)) return nullptr;
    int64_t hundredths = ReadOfxAmount(amount).value_or(0);
    OfxTransactionKind kind = ofxTransactionKind(hundredths, type, checkNumber ? checkNumber : "");
    // The sign serves only to choose the type; what is stored is the magnitude. An amount of -1234
    // hundredths is stored as 12.34.
    double magnitude = static_cast<double>(std::llabs(hundredths)) / 100.0;
    auto typeIdentifier = lookups.typeIdentifiers.find(kind.type);
    // The key is the address of the type constant, so each type is resolved once per Lookups.
    if (typeIdentifier == lookups.typeIdentifiers.end())
        typeIdentifier =
            lookups.typeIdentifiers.emplace(kind.type, builtInTransactionType(*kind.type)->identifier())
                .first;
    // One set of initial values instead of a setter each: a statement file may hold thousands.
    Value::Dictionary values{
        {"date", ConvertOfxDate(date).value_or(Date())},
        {"amount", magnitude},
        {"baseAmount", magnitude},
        {"typeId", typeIdentifier->second},
        {"status", FKDTransaction::kStatusCleared},
        {"accepted", 1},
        {"fitId", fitId},
    };
    if (auto currency = account->currency()) values["originalCurrencyId"] = currency->identifier();
    if (kind.type == &kTransTypeCheckUID) values["specific"] = std::to_string(kind.checkNumber);
    // A null memo or name leaves its key out; a string must not be built from a null pointer.
    if (memo) values["memo"] = memo;
    if (name) values["payeeName"] = name;
    auto transaction = account->createTransaction(values);
    transaction->save();
    return transaction;
}
