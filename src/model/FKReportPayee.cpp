/*
 * Ties a payee name to its record, found at construction or, if missing then, found or created
 * when a budget is set.
 */
#include "FKReportPayee.h"

#include "FKDPayee.h"

FKReportPayee::FKReportPayee(std::string name)
    : _name(std::move(name)), _payee(FKDPayee::findFirstByName(_name)) {}

double FKReportPayee::budgetAmount() const {
    return _payee ? _payee->budgetAmount() : 0.0;
}

void FKReportPayee::setBudgetAmount(double amount) {
    if (!_payee) _payee = FKDPayee::findOrCreateByName(_name);
    if (!_payee) return;
    _payee->setBudgetAmount(amount);
    _payee->save();
}
