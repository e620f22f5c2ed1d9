/*
 * Fills one TRecord through chained calls: the constructor sets date, type and amount, and the
 * setters write into the private record and return the builder. Names of categories and classes
 * become ids through the account list, which is held by reference and must outlive the builder.
 */
#pragma once

#include "FakeAccounts.h"
#include "FormatText.h"
#include "RecordSummary.h"
#include "TRecord.h"

#include <string>

// Export records made readably: Transaction(day, type, amount).payee("Shop").category("Food")...
class RecordBuilder {
public:
    RecordBuilder(FakeAccounts& accounts, uint32_t date, const CUID& type, int64_t amount)
        : _accounts(accounts) {
        _record.date = date;
        _record.type = type;
        _record.amount = amount;
    }

    RecordBuilder& payee(const std::string& text) { return copy(_record.payee, text); }
    RecordBuilder& memo(const std::string& text) { return copy(_record.memo, text); }
    RecordBuilder& check(int32_t number) {
        _record.checkNumber = number;
        return *this;
    }
    // Puts the status in the top two bits and clears the other flags: 2 gives 0x80, 3 gives 0xC0.
    RecordBuilder& status(uint8_t status) {
        _record.flags = static_cast<uint8_t>(status << 6);
        return *this;
    }
    RecordBuilder& category(const std::string& fullName) {
        _record.category = _accounts.GetOrCreateCategoryID(fullName);
        return *this;
    }
    RecordBuilder& transactionClass(const std::string& name) {
        _record.transactionClass = _accounts.GetOrCreateClassID(name);
        return *this;
    }
    // Replaces the record's category with the split mark, so a later category() call would undo
    // the mark. The index must lie within the record's splits.
    RecordBuilder& split(size_t index, const std::string& category, int64_t amount,
                         const std::string& memo = "") {
        _record.category = kSplitCategoryUID;
        SplitItem& item = _record.splits[index];
        item.category = _accounts.GetOrCreateCategoryID(category);
        item.amount = amount;
        CopyText(item.memo, memo, kMemoChars);
        return *this;
    }

    // Hands out a copy; a chain on a temporary builder must be converted in the same statement.
    operator TRecord() const { return _record; }

private:
    template <size_t N> RecordBuilder& copy(char (&field)[N], const std::string& text) {
        CopyText(field, text, N);
        return *this;
    }

    FakeAccounts& _accounts;
    TRecord _record;
};
