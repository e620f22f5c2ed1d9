#pragma once

#include "Date.h"

#include <cstdint>
#include <optional>
#include <string>

// The values of the scheduled-transactions window's fields. The account and type pop-ups give the
// records' identifiers, so that a rename elsewhere does not lose them.
struct FKScheduledTransactionForm {
    Date nextDate;
    int frequency = 0;  // the frequency code
    int repeatItem = 0; // 0 for ever, 1 a number of times
    int repeatCount = 1;
    int entryType = 0;
    int alarmDays = 0;
    int64_t account = 0;
    std::string payee;
    int64_t type = 0;             // 0: none
    std::optional<double> amount; // none while the field is empty or holds no amount
    bool amountTyped = false;     // the field holds a text, whether or not it is an amount
    std::string category;         // full name
    std::string transactionClass;
    std::string memo;

    bool operator==(const FKScheduledTransactionForm&) const = default;
};
