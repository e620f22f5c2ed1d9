/*
 * Turns import and export records into one line of text in a shared form, so that tests can
 * compare the two kinds. Both Summary overloads build the line from the same helpers: a head with
 * date, type, amount and status, then the labelled texts, then the splits in use. Day makes the
 * date values that the head turns back into text.
 */
#include "RecordSummary.h"

#include "LocalCalendar.h"

#include <cstdlib>
#include <fmt/format.h>
#include <map>

namespace {
// Day number from which record dates count; DayText adds it and Day subtracts it, so the two stay
// inverse.
const int64_t kDays1904 = LocalCalendar::daysFromCivil(1904, 1, 1);

std::string TypeName(const CUID& type) {
    static const std::map<CUID, std::string> kNames = {{kTransTypeUnknownUID, "Unknown"},
                                                       {kTransTypeCheckUID, "Check"},
                                                       {kTransTypeWithdrawalUID, "Withdrawal"},
                                                       {kTransTypeDepositUID, "Deposit"},
                                                       {kTransTypeChargeUID, "Charge"},
                                                       {kTransTypePaymentUID, "Payment"},
                                                       {kTransTypeATMUID, "ATM"},
                                                       {kTransTypeEFTUID, "EFT"}};
    auto it = kNames.find(type);
    // An id missing from the table reads "Other", which keeps it apart from the real type
    // "Unknown".
    return it == kNames.end() ? "Other" : it->second;
}

// The sign is written on its own because division drops it for small amounts: -5 / 100 is 0, yet
// the text must be "-0.05". The absolute value also keeps the remainder positive.
std::string Money(int64_t hundredths) {
    return fmt::format("{}{}.{:02}", hundredths < 0 ? "-" : "", std::llabs(hundredths) / 100,
                       std::llabs(hundredths) % 100);
}

std::string DayText(uint32_t date) {
    // Whole division drops the time of day: 90000 seconds give day 1, 1904-01-02.
    DateComponents c = LocalCalendar::civilFromDays(kDays1904 + date / 86400);
    return fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day);
}

std::string CategoryText(const CUID& category, const char* categoryName, const CUID& transactionClass,
                         const FakeAccounts& accounts) {
    // The split mark wins over a name, and a name given with the record wins over a lookup by id.
    std::string text = category == kSplitCategoryUID ? "--split--"
                       : categoryName[0] != '\0'     ? std::string(categoryName)
                                                     : accounts.CategoryFullName(category);
    std::string className = accounts.ClassName(transactionClass);
    // The class is added even to an empty category, so class Work alone gives "/Work".
    return className.empty() ? text : text + "/" + className;
}

// An empty text drops its label as well.
std::string Optional(const char* label, const std::string& text) {
    return text.empty() ? "" : label + text;
}

std::string Head(uint32_t date, const CUID& type, int64_t amount, int32_t checkNumber, int status) {
    static const char* const kStatus[] = {"", " cleared", " reconciled", " void"};
    // A check number of 0 counts as none. The mask keeps the index within the four status words.
    return DayText(date) + " " + TypeName(type) + " " + Money(amount) +
           (checkNumber != 0 ? fmt::format(" #{}", checkNumber) : "") + kStatus[status & 3];
}

std::string SplitText(const SplitItem& split, const char* categoryName, const FakeAccounts& accounts) {
    return " S:" + CategoryText(split.category, categoryName, split.splitClass, accounts) + " " +
           Money(split.amount) + Optional(" E:", split.memo);
}
} // namespace

std::string Summary(const TRImport& record, const FakeAccounts& accounts) {
    std::string text = Head(record.date, record.type, record.amount, record.checkNumber, record.status) +
                       Optional(" P:", record.payee) + Optional(" M:", record.memo) +
                       Optional(" L:", CategoryText(record.category, record.categoryName,
                                                    record.transactionClass, accounts));
    for (size_t i = 0; i < kMaxSplits; ++i) {
        // A slot with amount 0 counts as unused, even if it holds a memo or category. The index
        // pairs each split with its category name.
        if (record.splits[i].amount != 0)
            text += SplitText(record.splits[i], record.splitCategoryNames[i], accounts);
    }
    return text;
}

std::string Summary(const TRecord& record, const FakeAccounts& accounts) {
    std::string text = Head(record.date, record.type, record.amount, record.checkNumber, record.Status()) +
                       Optional(" P:", record.payee) + Optional(" M:", record.memo) +
                       Optional(" L:", CategoryText(record.category, "", record.transactionClass, accounts));
    for (const SplitItem& split : record.splits) {
        if (split.amount != 0) text += SplitText(split, "", accounts);
    }
    return text;
}

// Day(1904, 1, 2) gives 86400. The result fits 32 bits for days from 1904-01-01 to 2040-02-06.
uint32_t Day(int year, int month, int day) {
    return static_cast<uint32_t>((LocalCalendar::daysFromCivil(year, month, day) - kDays1904) * 86400);
}
