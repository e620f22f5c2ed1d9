#pragma once

#include "Date.h"

#include <memory>
#include <optional>
#include <string>

class FKDCurrency;

// The transaction editor's values while its sheet is open; the record changes only on OK.
struct FKTransactionEdits {
    std::string payeeName;
    std::string type;
    std::optional<Date> date;
    double amount = 0.0; // positive, in the account's currency
    // The amount field holds a text that is no amount, which OK refuses; `amount` is the last one read.
    bool amountUnreadable = false;
    double originalAmount = 0.0;
    // The currency the amount was typed in; none: the account's own.
    std::shared_ptr<FKDCurrency> originalCurrency;
    std::string category; // full name
    std::string transactionClass;
    std::string memo;
    int status = 0;
    std::optional<int> checkNumber;
    // A check number typed that is no number, kept as typed until it is changed.
    std::optional<std::string> refusedCheckNumber;
};
