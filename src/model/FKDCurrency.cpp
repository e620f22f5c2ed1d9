/*
 * Manages currencies by their number: hands out free numbers, keeps the base currency, checks
 * edits and merges duplicates. The base is not a flag on a record but a number in the settings,
 * which isBase() and baseCurrency() ask for again on each call. A merge works on both the database
 * and the records in memory: it notes the duplicates' identifiers, re-points accounts and
 * transactions in both places, and only then deletes the rows and drops the loaded objects.
 */
#include "FKDCurrency.h"

#include "FKBundle.h"
#include "FKDAccount.h"
#include "FKDSetting.h"
#include "FKDTransaction.h"
#include "Localized.h"
#include "NotificationCenter.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <set>

namespace {
// Later rows of the kept currency's number and symbol; the symbol matches exactly, not as a pattern.
// Rows moved to the kept currency are marked changed, as records in memory are when re-pointed.
constexpr const char* kDuplicates = "identifier > ?4 AND currency_id = ?2 AND symbol = ?3";
// Defined before the two UPDATE texts that embed it: strings at namespace scope are built in order
// of definition.
const std::string kSelectDuplicates = std::string("SELECT identifier FROM currencies WHERE ") + kDuplicates;
const std::string kDeleteDuplicates = std::string("DELETE FROM currencies WHERE ") + kDuplicates;
const std::string kMoveAccounts = "UPDATE accounts SET currency_id = ?4, currency_modified = 1, modified = 1 "
                                  "WHERE currency_id IN (" +
                                  kSelectDuplicates + ")";
const std::string kMoveTransactions = "UPDATE transactions SET original_currency_id = ?4, modified = 1 "
                                      "WHERE original_currency_id IN (" +
                                      kSelectDuplicates + ")";

// The same three numbers serve all four texts, since the UPDATEs contain the SELECT and reuse ?4,
// the kept identifier, as their new value.
ZuCachedStatement duplicatesStatement(ZuSqlite& database, const std::string& sql, const FKDCurrency& kept) {
    auto statement = database.cachedStatement(sql);
    statement->bindInt64(kept.identifier(), 4);
    statement->bindInt(kept.currencyId(), 2);
    statement->bindText(kept.symbol(), 3);
    return statement;
}

void runForDuplicates(ZuSqlite& database, const std::string& sql, const FKDCurrency& kept) {
    auto statement = duplicatesStatement(database, sql, kept);
    // These texts return no rows, so the first step runs the statement and ends the loop.
    while (statement->step()) {
    }
}

std::set<int64_t> duplicateIdentifiers(ZuSqlite& database, const FKDCurrency& kept) {
    std::set<int64_t> identifiers;
    auto statement = duplicatesStatement(database, kSelectDuplicates, kept);
    while (statement->step())
        identifiers.insert(statement->int64Value(0));
    return identifiers;
}

// Points the records in memory that refer to a removed currency at the kept one, as their rows now do.
template <class R, class Get, class Set>
void moveLoaded(const std::set<int64_t>& removed, const FKDCurrency::Pointer& kept, Get get, Set set) {
    auto move = [&](const std::shared_ptr<ZuBase>& object) {
        auto record = std::static_pointer_cast<R>(object);
        // Compares identifiers, not pointers; a record without a currency is left as it is.
        if (auto currency = ((*record).*get)(); currency && removed.count(currency->identifier()))
            ((*record).*set)(kept);
    };
    // Loaded and new records are held apart, so both sets are walked.
    R::existingObjects().forEach([&](ZuObjectKey, const std::shared_ptr<ZuBase>& object) { move(object); });
    for (const auto& object : R::newObjects())
        move(object);
}

// At most one row comes back, so the search can stop at the first account or transaction found.
constexpr const char* kInUse =
    "SELECT 1 FROM accounts WHERE deleted = 0 AND currency_id = ?1 UNION ALL "
    "SELECT 1 FROM transactions WHERE deleted = 0 AND original_currency_id = ?1 LIMIT 1";

bool isValidRate(double rate) {
    // NaN fails the first comparison, and infinity the second test.
    return rate > 0.0 && std::isfinite(rate);
}
} // namespace

void FKDCurrency::loadDefaults() {
    load(FKBundle::requirePath("currencies", "plist", "Can't find path to default accounts"));
}

int FKDCurrency::getNextFreeCurrencyId() {
    List all = currencies();
    if (all.size() >= static_cast<size_t>(sMaxCurrencyId)) return 0;
    std::bitset<sMaxCurrencyId + 1> used;
    int largest = 0;
    for (const auto& currency : all) {
        int number = currency->currencyId();
        largest = std::max(largest, number);
        // Only 1 to 250 are marked; std::bitset::set throws for a position past its end.
        if (number >= 1 && number <= sMaxCurrencyId) used.set(number);
    }
    // Normally one above the largest: 1, 2 and 5 give 6. Once 250 is taken the gaps are filled
    // from below, so 1 and 250 give 2.
    if (largest < sMaxCurrencyId) return largest + 1;
    for (int number = 1; number < sMaxCurrencyId; ++number)
        if (!used.test(number)) return number;
    return 0;
}

FKDCurrency::Pointer FKDCurrency::createWithFreeCurrencyId() {
    int number = getNextFreeCurrencyId();
    if (number == 0) return nullptr;
    Pointer currency = create();
    currency->setCurrencyId(number);
    return currency;
}

int FKDCurrency::baseCurrencyId() {
    int number = FKDSetting::intValueForName(kBaseCurrencyIdSetting);
    return number == 0 ? 1 : number;
}

void FKDCurrency::setBaseCurrencyId(int currencyId) {
    FKDSetting::setIntValue(currencyId, kBaseCurrencyIdSetting);
    std::string plain = std::to_string(currencyId);
    FKDSetting::setValue(Value::Data(plain.begin(), plain.end()), kBaseCurrencyIdPlainSetting);
    NotificationCenter::defaultCenter().post(kBaseCurrencyChangedNotification);
}

FKDCurrency::Pointer FKDCurrency::baseCurrency() {
    if (Pointer base = findFirstByCurrencyId(baseCurrencyId())) return base;
    if (Pointer dollar = findFirstBySymbol("$")) return dollar;
    List all = currencies();
    return all.empty() ? nullptr : all.front();
}

void FKDCurrency::becomeBase() {
    // The rate is saved before the base number changes, so those notified of the change find 1.0
    // already stored.
    setConversion(1.0);
    save();
    setBaseCurrencyId(currencyId());
}

bool FKDCurrency::isInUse() const {
    if (isBase()) return true;
    auto statement = requireDefaultDatabase()->cachedStatement(kInUse);
    statement->bindInt64(identifier(), 1);
    return statement->step();
}

std::optional<FKError> FKDCurrency::validateSymbol(const std::optional<std::string>& symbol) const {
    if (!symbol || *symbol == this->symbol()) return std::nullopt;
    // Case is ignored here, so "KR" clashes with another currency's "kr". A currency that changes
    // the case of its own symbol and finds itself passes by its equal number.
    Pointer other = findFirstBySymbol(*symbol);
    if (!other || other->currencyId() == currencyId()) return std::nullopt;
    return FKError::duplicate(localized("A currency with that symbol already exists."));
}

std::optional<FKError> FKDCurrency::validateConversion(std::optional<double> rate) const {
    if (!rate) return std::nullopt;
    if (!isValidRate(*rate))
        return FKError::invalidValue(localized("The conversion rate must be more than 0."));
    // As a float 1.00000001 is 1.0 and passes, while 1.001 is refused.
    if (isBase() && static_cast<float>(*rate) != 1.0f)
        return FKError::invalidValue(localized("The conversion rate of the base currency must be 1.0."));
    return std::nullopt;
}

void FKDCurrency::removeDupCurrency(const Pointer& currency) {
    auto database = requireDefaultDatabase();
    // Collected first, because after the delete the rows can no longer tell which loaded objects
    // to drop.
    std::set<int64_t> removed = duplicateIdentifiers(*database, *currency);
    if (removed.empty()) return;
    // The moves find the duplicates through a subquery on currencies, so they must run before the
    // delete.
    runForDuplicates(*database, kMoveAccounts, *currency);
    runForDuplicates(*database, kMoveTransactions, *currency);
    moveLoaded<FKDAccount>(removed, currency, &FKDAccount::currency, &FKDAccount::setCurrency);
    moveLoaded<FKDTransaction>(removed, currency, &FKDTransaction::originalCurrency,
                               &FKDTransaction::setOriginalCurrency);
    runForDuplicates(*database, kDeleteDuplicates, *currency);
    auto& loaded = existingObjects();
    for (int64_t identifier : removed)
        loaded.erase(MakeKeyForIdentifier(identifier));
}
