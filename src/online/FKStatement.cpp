#include "FKStatement.h"

#include "AmountText.h"
#include "CUID.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDPayeeLookupItem.h"
#include "FKDTransactionType.h"
#include "OfxDateTime.h"
#include "OfxTransactionKind.h"

#include <cstdlib>

namespace {
// The name the user wants for a payee the bank names so; a name met for the first time gets its
// lookup item.
FKDPayeeLookupItem::Pointer lookupItem(const std::string& name) {
    if (auto item = FKDPayeeLookupItem::findFirstByName(name)) return item;
    auto item = FKDPayeeLookupItem::create({{"name", name}});
    item->save();
    return item;
}
} // namespace

double FKStatement::balanceAmountAsDouble() const {
    return static_cast<double>(StrToSValue64(_balanceAmount)) / 100.0;
}

Value::Dictionary FKStatement::transactionDataFromOfx(const Value::Dictionary& transaction) {
    const Value ofx(transaction);
    int64_t hundredths = StrToSValue64(ofx["amount"].stringValue());
    OfxTransactionKind kind =
        ofxTransactionKind(hundredths, ofx["type"].stringValue(), ofx["checkNum"].stringValue());
    double amount = static_cast<double>(std::llabs(hundredths)) / 100.0;
    Value::Dictionary values{
        {"fitId", ofx["fitId"].stringValue()},
        {"checkNumber", kind.checkNumber},
        {"amount", amount},
        {"baseAmount", amount},
        {"originalCurrencyId", FKDCurrency::baseCurrency()->identifier()},
        {"typeId", builtInTransactionType(*kind.type)->identifier()},
        {"status", 1},
        {"accepted", 1},
        {"payeeName", ofx["name"].stringValue()},
        {"memo", ofx["memo"].stringValue()},
    };
    // The number goes into the column that holds check numbers too, or a created check would lose it.
    if (kind.checkNumber > 0) values["specific"] = std::to_string(kind.checkNumber);
    if (std::optional<Date> date = ConvertOfxDate(ofx["date"].stringValue())) values["date"] = *date;
    if (kind.type != &kTransTypeCheckUID) {
        auto item = lookupItem(ofx["name"].stringValue());
        if (!item->userName().empty()) values["payeeName"] = item->userName();
        values["payeeLookupItemUid"] = item->uid();
    }
    return values;
}
