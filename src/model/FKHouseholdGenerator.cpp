/*
 * Fills the default database with a made-up household by drawing its choices from one seeded
 * generator. The constructor lays down the categories, classes, payees, accounts and day table
 * that later steps pick from; addTransactions then fills the registers and addSchedules adds the
 * repeating payments. Each draw moves the shared generator on, so a draw added, removed or moved
 * changes what is picked after it. generate runs these steps in order inside one database
 * transaction.
 */
#include "FKHouseholdGenerator.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDScheduledTransaction.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "LocalCalendar.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <fmt/format.h>

#include <random>
#include <vector>

namespace {
constexpr int kDays = 3 * 365;
constexpr int kScheduledCount = 5;
// The position in this list is passed on as the account's typeIndex, so reordering the names would
// pair them with other types.
const char* const kAccountKinds[] = {"Checking", "Savings", "Credit Card", "Cash", "Brokerage"};
const char* const kExpenses[] = {"Auto:Fuel",      "Auto:Service",   "Bills:Electricity", "Bills:Internet",
                                 "Bills:Rent",     "Food:Groceries", "Food:Dining",       "Health:Doctor",
                                 "Leisure:Travel", "Clothing"};
const char* const kIncomes[] = {"Salary", "Interest", "Gifts:Received"};
const char* const kClasses[] = {"Business", "Personal", "Vacation"};
// Each first word is joined with each second one, which gives 8 x 5 = 40 payees.
const char* const kPayeeFirst[] = {"Corner", "City", "Green", "North", "Blue", "Sunny", "Oak", "River"};
const char* const kPayeeSecond[] = {"Grocery", "Garage", "Utilities", "Cafe", "Pharmacy"};

// Every choice comes from one generator whose output the standard fixes, so a seed gives the same
// household everywhere.
class Household {
public:
    Household(int accounts, uint32_t seed) : _random(seed) {
        makeLists();
        for (int i = 0; i < accounts; ++i)
            _accounts.push_back(makeAccount(i, accounts));
        // Runs parallel to _accounts. A number is raised before it is used, so the first check of
        // an account is 101.
        _checkNumbers.assign(_accounts.size(), 100);
        // One entry for each day from 1 January 2023 to 30 December 2025, worked out once so that
        // randomDate needs no calendar arithmetic per transaction.
        Date first = LocalCalendar::date({2023, 1, 1, 0, 0, 0});
        for (int day = 0; day < kDays; ++day)
            _dayStarts.push_back(LocalCalendar::addingDays(first, day));
    }

    // Adds up what addTransaction reports instead of counting calls, as a transfer makes two
    // transactions. Passing on the room that is left keeps the total exact: with one to go, no
    // transfer is made. A count of 0 or less makes none.
    void addTransactions(int count) {
        for (int made = 0; made < count;)
            made += addTransaction(count - made);
        for (size_t i = 0; i < _accounts.size(); ++i) {
            if (!_accounts[i]->isCheckingAccount()) continue;
            // Written once after the loop instead of with each check; a checking account that drew
            // no check stores the starting 100.
            _accounts[i]->setLastCheckNumber(_checkNumbers[i]);
            _accounts[i]->save();
        }
    }

    // The transactions made here come on top of the count given to addTransactions. Since their
    // draws follow those for the registers, changing kScheduledCount leaves the register
    // transactions as they were.
    void addSchedules() {
        for (int i = 0; i < kScheduledCount; ++i) {
            auto account = _accounts[pick(_accounts.size())];
            auto transaction = account->createScheduledTransaction();
            fill(*transaction, _withdrawal, amount(2000, 200000));
            transaction->setDate(randomDate());
            transaction->setCategory(expense());
            transaction->save();
            auto schedule = FKDScheduledTransaction::create();
            schedule->setDate(transaction->date());
            schedule->setNextDate(transaction->date());
            // Frequencies run from 1 up to kAnnually and then start over; 0 does not occur.
            schedule->setFrequency(1 + i % FKDScheduledTransaction::kAnnually);
            schedule->setRepeatCount(FKDScheduledTransaction::kRepeatForever);
            schedule->setTransaction(transaction);
            schedule->save();
        }
    }

private:
    // A plain remainder, because the standard distributions may give different numbers in
    // different libraries. n must not be 0.
    uint32_t pick(size_t n) { return static_cast<uint32_t>(_random() % n); }
    // The lower bound is included, the upper one is not: amount(100, 30000) lies between 1.00 and
    // 299.99.
    double amount(int fromCents, int toCents) { return (fromCents + pick(toCents - fromCents)) / 100.0; }
    const std::shared_ptr<FKDCategory>& expense() { return _expenses[pick(_expenses.size())]; }
    const std::shared_ptr<FKDCategory>& income() { return _incomes[pick(_incomes.size())]; }

    void makeLists() {
        for (const char* name : kExpenses)
            _expenses.push_back(FKDCategory::findOrCreateByFullName(name));
        for (const char* name : kIncomes)
            _incomes.push_back(FKDCategory::findOrCreateByFullName(name));
        for (const char* name : kClasses) {
            auto transactionClass = FKDClass::findOrCreateByName(name);
            // A class the database already had is used as it is; only a new one needs saving.
            if (transactionClass->newRecord()) transactionClass->save();
            _classes.push_back(transactionClass);
        }
        for (const char* first : kPayeeFirst)
            for (const char* second : kPayeeSecond)
                _payees.push_back(
                    FKDPayee::findOrCreateByName(fmt::format("{} {}", first, second), true)->name());
        _withdrawal = FKDTransactionType::withdrawal();
        _deposit = FKDTransactionType::deposit();
        // Takes the first check type. If there is none, _check stays null and addTransaction makes
        // withdrawals in place of checks.
        for (const auto& type : FKDTransactionType::transactionTypes())
            if (type->checkType() && !_check) _check = type;
    }

    // The last of several accounts keeps its money in a second currency.
    FKDAccount::Pointer makeAccount(int index, int count) {
        // Kinds repeat after five accounts while the running number keeps the names apart: index 5
        // becomes "Checking 6".
        int kind = index % std::size(kAccountKinds);
        auto account = FKDAccount::create({{"name", fmt::format("{} {}", kAccountKinds[kind], index + 1)},
                                           {"typeIndex", kind},
                                           {"iconIndex", kind + 1},
                                           {"includeInMasterBalance", true}});
        // A single account stays in the base currency.
        bool foreign = count > 1 && index == count - 1;
        account->setCurrency(foreign ? secondCurrency() : FKDCurrency::baseCurrency());
        account->setBeginningBalance(amount(0, 500000));
        account->saveAndUpdateCategory();
        return account;
    }

    // The first listed currency that is not the base currency, compared by pointer. A currency is
    // created only when the list offers no other.
    static std::shared_ptr<FKDCurrency> secondCurrency() {
        auto base = FKDCurrency::baseCurrency();
        for (const auto& currency : FKDCurrency::currencies())
            if (currency != base) return currency;
        auto currency = FKDCurrency::createWithFreeCurrencyId();
        currency->setSymbol(std::string("EUR"));
        currency->setConversion(0.92);
        currency->save();
        return currency;
    }

    Date randomDate() {
        // From 8 hours to just under 20 hours after the day starts, far enough from midnight that
        // a clock change of an hour cannot move it to another day.
        return _dayStarts[pick(_dayStarts.size())].addingSeconds(8 * 3600 + pick(12 * 3600));
    }

    // The value is positive for withdrawals and deposits alike; the type tells them apart.
    void fill(FKDTransaction& transaction, const std::shared_ptr<FKDTransactionType>& type, double value) {
        transaction.setType(type);
        transaction.setAmount(value);
        transaction.setBaseAmount(value);
        transaction.setPayeeName(_payees[pick(_payees.size())]);
    }

    // Makes one transaction, or a transfer when `room` allows two; the number of transactions made.
    int addTransaction(int room) {
        size_t index = pick(_accounts.size());
        const auto& account = _accounts[index];
        auto transaction = FKDTransaction::createTransaction(account, {{"date", randomDate()}});
        transaction->setOriginalCurrency(account->currency());
        transaction->setStatus(status());
        if (pick(10) < 3) transaction->setTransactionClass(_classes[pick(_classes.size())]);
        if (pick(10) == 0) transaction->setMemo(fmt::format("note {}", pick(1000)));
        int made = 1;
        // Of 100 rolls, 5 are meant for transfers, 5 for splits, 10 for deposits, 15 for checks
        // and 65 for plain withdrawals. A transfer without room or a second account falls through
        // to splits, and a check outside a checking account becomes a withdrawal.
        uint32_t shape = pick(100);
        if (shape < 5 && room >= 2 && _accounts.size() > 1) {
            fill(*transaction, _withdrawal, amount(1000, 100000));
            // The offset runs from 1 to size - 1, so the target is never the account itself. With
            // 3 accounts and index 2, the pick of 0 or 1 gives 3 % 3 = 0 or 4 % 3 = 1.
            const auto& target = _accounts[(index + 1 + pick(_accounts.size() - 1)) % _accounts.size()];
            transaction->setCategoryAndAdjustTransfer(target->category());
            made = 2;
        } else if (shape < 10) {
            addSplits(*transaction);
        } else if (shape < 20) {
            fill(*transaction, _deposit, amount(20000, 400000));
            transaction->setCategory(income());
        } else if (shape < 35 && _check && account->isCheckingAccount()) {
            fill(*transaction, _check, amount(500, 150000));
            transaction->setCheckNumber(++_checkNumbers[index]);
            transaction->setCategory(expense());
        } else {
            fill(*transaction, _withdrawal, amount(100, 30000));
            transaction->setCategory(expense());
        }
        // A transfer's partner is saved already; looking it up again would scan the table.
        transaction->save();
        return made;
    }

    // Makes two or three splits. The transaction is filled last because its amount is the sum of
    // the parts, known only after the loop.
    void addSplits(FKDTransaction& transaction) {
        int count = 2 + pick(2);
        double total = 0.0;
        for (int slot = 0; slot < count; ++slot) {
            double part = amount(100, 20000);
            transaction.updateSplitAtIndex(slot, expense(), _classes[pick(_classes.size())], std::nullopt,
                                           part);
            total += part;
        }
        fill(transaction, _withdrawal, total);
    }

    // Mostly cleared or reconciled, some not yet, a few void.
    int status() {
        // One roll against rising limits: 20 in 100 not cleared, 40 cleared, 37 reconciled and 3
        // void.
        uint32_t roll = pick(100);
        if (roll < 20) return FKDTransaction::kStatusNotCleared;
        if (roll < 60) return FKDTransaction::kStatusCleared;
        return roll < 97 ? FKDTransaction::kStatusReconciled : FKDTransaction::kStatusVoid;
    }

    std::mt19937 _random;
    std::vector<FKDAccount::Pointer> _accounts;
    std::vector<int> _checkNumbers;
    std::vector<Date> _dayStarts;
    std::vector<std::shared_ptr<FKDCategory>> _expenses;
    std::vector<std::shared_ptr<FKDCategory>> _incomes;
    std::vector<std::shared_ptr<FKDClass>> _classes;
    std::vector<std::string> _payees;
    std::shared_ptr<FKDTransactionType> _withdrawal;
    std::shared_ptr<FKDTransactionType> _deposit;
    std::shared_ptr<FKDTransactionType> _check;
};
} // namespace

void FKHouseholdGenerator::generate(int transactions, int accounts, uint32_t seed) {
    // Without an account, picking one would divide by zero.
    if (accounts < 1) return;
    ZuChangeScope changes; // delivered once the database transaction has ended
    ZuTransaction transaction;
    // Built after the transaction has begun, since the constructor already writes categories,
    // payees and accounts.
    Household household(accounts, seed);
    household.addTransactions(transactions);
    household.addSchedules();
    transaction.commit();
}
