/*
 * Gathers the accounts of a response as the client calls back once for each, and lets the user's
 * cancellation stop the download through Progress.
 */
#include "CGetAccountInfoEventHandler.h"

#include "FKDownloadCancel.h"

#include <cstring>
#include <optional>

namespace {
std::optional<int8_t> accountType(const char* text) {
    static constexpr struct {
        const char* text;
        int8_t type;
    } kTypes[] = {
        {"CHECKING", FKAccountInfo::kChecking},
        {"SAVINGS", FKAccountInfo::kSavings},
        {"MONEYMRKT", FKAccountInfo::kMoneyMarket},
        {"CREDITLINE", FKAccountInfo::kCreditLine},
    };
    // The match is exact, case included, and text must not be null.
    for (const auto& entry : kTypes)
        if (std::strcmp(text, entry.text) == 0) return entry.type;
    return std::nullopt;
}
} // namespace

bool CGetAccountInfoEventHandler::Progress(unsigned short) {
    return !FKDownloadCancel::downloadCanceled();
}

int CGetAccountInfoEventHandler::ProcessBankAcctInfo(const char* bankId, const char* accountId,
                                                     const char* type) {
    std::optional<int8_t> known = accountType(type);
    // An unknown type adds nothing, while accounts collected earlier stay in the list.
    if (!known) return COfxClient::kMalformed;
    // The constructor takes the account id before the bank id, the reverse of this method's
    // parameters.
    _accounts.emplace_back(*known, accountId, bankId);
    return 0;
}

int CGetAccountInfoEventHandler::ProcessCreditCardAcctInfo(const char* accountId) {
    // A credit card comes without a bank id, so that field is left empty.
    _accounts.emplace_back(FKAccountInfo::kCreditCard, accountId, "");
    return 0;
}
