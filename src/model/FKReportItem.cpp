/*
 * One line of a report gathers an amount and the places of the transactions behind it, and hands
 * out names, sums and budgets as text. Its budget lives elsewhere: with the record or payee it
 * stands for, or with the reports object when it stands for none.
 */
#include "FKReportItem.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDTransaction.h"
#include "FKMoney.h"
#include "FKReportPayee.h"
#include "FKReports.h"

#include <algorithm>

namespace {
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Lets the braces deduce the base types from the lambdas, whose types cannot be written out.
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

std::string FKReportMoneyString(double amount) {
    return FKMoney::moneyWithAmount(amount).stringValue();
}

FKReportItem::FKReportItem(FKReports* reports, std::string shortName, std::string longName, double amount,
                           int level)
    : _reports(reports), _shortName(std::move(shortName)), _longName(std::move(longName)), _amount(amount),
      _level(level) {}

std::string FKReportItem::name() const {
    if (!_reports->useShortNames()) return _longName;
    // Only short names are indented, by four spaces from level 1 on; deeper levels get no more.
    return _level >= 1 ? "    " + _shortName : _shortName;
}

std::vector<FKReportItem::TransactionPointer> FKReportItem::transactions() const {
    std::vector<const TransactionPointer*> places(_transactions.begin(), _transactions.end());
    // Sorting by address restores the list order within one account's list and brings repeated
    // places together, which `unique` needs.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    std::vector<TransactionPointer> list;
    list.reserve(places.size());
    for (const TransactionPointer* place : places)
        list.push_back(*place);
    return list;
}

void FKReportItem::addTransaction(const TransactionPointer& transaction, double amount) {
    // The address of the caller's pointer is kept, not a copy, so it must be an element of a list
    // that stays alive and unmoved as long as this item.
    _transactions.push_back(&transaction);
    _amount += amount;
}

void FKReportItem::addTransactions(const FKReportItem& other) {
    // Only the places are taken over; `_amount` stays as it is.
    _transactions.insert(_transactions.end(), other._transactions.begin(), other._transactions.end());
}

double FKReportItem::budgetAmount() const {
    return std::visit(Overloaded{[this](std::monostate) { return _reports->unassignedBudgetAmount(); },
                                 [](const auto& source) { return source->budgetAmount(); }},
                      _item);
}

void FKReportItem::setBudgetAmount(double amount) {
    // A payee matches its own lambda ahead of the generic one, so it is set without a save here,
    // while other records are saved at once.
    std::visit(
        Overloaded{[&](std::monostate) { _reports->setUnassignedBudgetAmount(amount); },
                   [&](const std::shared_ptr<FKReportPayee>& payee) { payee->setBudgetAmount(amount); },
                   [&](const auto& record) {
                       record->setBudgetAmount(amount);
                       record->save();
                   }},
        _item);
}

std::string FKReportItem::amountAsString() const {
    return FKReportMoneyString(_amount);
}

std::string FKReportItem::budgetAmountForPeriodAsString() const {
    return FKReportMoneyString(budgetAmountForPeriod());
}

std::string FKReportItem::budgetDifferenceAsString() const {
    return FKReportMoneyString(budgetDifference());
}

int FKReportItem::compareByAmount(const FKReportItem& other) const {
    if (_amount == other._amount) return 0;
    // The larger amount comes first: 50 compared with 80 gives 1, which puts 80 ahead.
    return other._amount > _amount ? 1 : -1;
}
