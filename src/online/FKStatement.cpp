/*
 * Packs the texts of a downloaded entry into one string and turns them into the initial values of
 * a register transaction. The amount is read first, because its sign and the type and check number
 * texts together decide the built-in type, which in turn decides whether a payee lookup item is
 * involved. Lookups carries the items, type ids and base currency from row to row, so that
 * repeated names and types cost no further search.
 */
#include "FKStatement.h"

#include "CUID.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDPayeeLookupItem.h"
#include "FKDTransactionType.h"
#include "OfxAmount.h"
#include "OfxDateTime.h"
#include "OfxTransactionKind.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The name the user wants for a payee the bank names so; a name met for the first time gets its
// lookup item.
FKDPayeeLookupItem::Pointer lookupItem(const std::string& name) {
    if (auto item = FKDPayeeLookupItem::findFirstByName(name)) return item;
    auto item = FKDPayeeLookupItem::create({{"name", name}});
    // Saved at once, so that a later search by this name finds the item instead of creating a
    // second one.
    item->save();
    return item;
}
} // namespace

// The amount is read in hundredths: "-1234.56" becomes -123456 and returns -1234.56. A text that
// is no amount returns 0, so a caller that must tell the two apart checks the text itself.
double FKStatement::balanceAmountAsDouble() const {
    return static_cast<double>(ReadOfxAmount(_balanceAmount).value_or(0)) / 100.0;
}

FKStatement::Transaction::Transaction(std::string_view date, std::string_view amount, std::string_view type,
                                      std::string_view checkNum, std::string_view name, std::string_view memo,
                                      std::string_view fitId) {
    // The order must match the indexes that date() to fitId() pass to field().
    const std::string_view texts[kFields] = {date, amount, type, checkNum, name, memo, fitId};
    size_t size = 0;
    // Running ends: "20240105", "-12.50", "DEBIT" and "" give 8, 14, 19 and 19, so the check
    // number spans 19 to 19 and reads as empty.
    for (size_t i = 0; i < kFields; ++i)
        _ends[i] = static_cast<uint32_t>(size += texts[i].size());
    // One allocation, then plain copies: a statement may hold many thousands of entries.
    _texts.resize(size);
    char* at = _texts.data();
    for (std::string_view text : texts)
        at = std::copy(text.begin(), text.end(), at);
}

Value::Dictionary FKStatement::Transaction::dictionary() const {
    return {{"date", std::string(date())},  {"amount", std::string(amount())},
            {"type", std::string(type())},  {"checkNum", std::string(checkNum())},
            {"name", std::string(name())},  {"memo", std::string(memo())},
            {"fitId", std::string(fitId())}};
}

FKStatement::Transaction FKStatement::Transaction::fromDictionary(const Value::Dictionary& values) {
    const Value ofx(values);
    return {ofx["date"].stringValue(),     ofx["amount"].stringValue(), ofx["type"].stringValue(),
            ofx["checkNum"].stringValue(), ofx["name"].stringValue(),   ofx["memo"].stringValue(),
            ofx["fitId"].stringValue()};
}

Value::Dictionary FKStatement::transactionDataFromOfx(const Value::Dictionary& transaction) {
    return transactionDataFromOfx(Transaction::fromDictionary(transaction));
}

Value::Dictionary FKStatement::transactionDataFromOfx(const Transaction& ofx) {
    Lookups lookups;
    return transactionDataFromOfx(ofx, lookups);
}

Value::Dictionary FKStatement::transactionDataFromOfx(const Transaction& ofx, Lookups& lookups) {
    // Without a base currency the id stays null, and the search is repeated for the next row.
    if (lookups.baseCurrencyId.isNull())
        if (auto base = FKDCurrency::baseCurrency()) lookups.baseCurrencyId = base->identifier();
    std::optional<int64_t> hundredths = ReadOfxAmount(ofx.amount());
    // An amount that cannot be read counts as 0 in the choice of type, though it is left out of
    // the values below.
    OfxTransactionKind kind =
        ofxTransactionKind(hundredths.value_or(0), std::string(ofx.type()), std::string(ofx.checkNum()));
    // The key is the address of the built-in UID, not its content; the check test below relies on
    // the same identity.
    Value& typeId = lookups.typeIds[kind.type];
    if (typeId.isNull()) typeId = builtInTransactionType(*kind.type)->identifier();
    Value::Dictionary values{
        {"fitId", std::string(ofx.fitId())},
        {"checkNumber", kind.checkNumber},
        {"typeId", typeId},
        {"status", 1},
        {"accepted", 1},
        {"payeeName", std::string(ofx.name())},
        {"memo", std::string(ofx.memo())},
    };
    // A database without currencies leaves the transaction without one.
    if (!lookups.baseCurrencyId.isNull()) values["originalCurrencyId"] = lookups.baseCurrencyId;
    // The number goes into the column that holds check numbers too, or a created check would lose it.
    if (kind.checkNumber > 0) values["specific"] = std::to_string(kind.checkNumber);
    if (std::optional<Date> date = ConvertOfxDate(ofx.date())) values["date"] = *date;
    // Both amounts are magnitudes: "-12.50" is read as -1250 and stored as 12.5. The sign has done
    // its work in the choice of type.
    if (hundredths)
        values["amount"] = values["baseAmount"] = static_cast<double>(std::llabs(*hundredths)) / 100.0;
    // A check keeps the bank's name as its payee and neither finds nor creates a lookup item.
    if (kind.type != &kTransTypeCheckUID) {
        auto& item = lookups.items[std::string(ofx.name())];
        if (!item) item = lookupItem(std::string(ofx.name()));
        // Until the user has given a name, the bank's own stays.
        if (!item->userName().empty()) values["payeeName"] = item->userName();
        values["payeeLookupItemUid"] = item->uid();
    }
    return values;
}
