/*
 * Decides what may be done to the selected transactions of a register and carries it out on the
 * records. Deletion has two stages: a decision taken from the selection alone, then an alert whose
 * confirmation does the deleting. The setters look up one record each and hand an operation to a
 * shared loop that passes over split transfers and saves the rest. Purging builds its list by mode
 * and gives it to the account. Nothing is kept between calls, so every call works from its
 * arguments and the current records.
 */
#include "FKRegisterActions.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKRegisterAlerts.h"
#include "LocalCalendar.h"
#include "Localized.h"
#include "PVDateRange.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

bool FKRegisterActions::isSplitTransfer(const FKDTransaction& transaction) {
    return transaction.splitTransfer();
}

FKRegisterActions::DeleteDecision FKRegisterActions::deleteDecision(const List& selected) {
    if (selected.empty()) return DeleteDecision::Nothing;
    size_t splitTransfers = static_cast<size_t>(
        std::count_if(selected.begin(), selected.end(), [](const auto& t) { return isSplitTransfer(*t); }));
    // Tested before the size, so a lone split transfer (1 of 1) is refused and not confirmed. With
    // three selected, 3 split transfers are refused, 1 gives ConfirmManySkippingSplitTransfers and
    // 0 gives ConfirmMany.
    if (splitTransfers == selected.size()) return DeleteDecision::RefuseSplitTransfer;
    if (selected.size() == 1) return DeleteDecision::ConfirmOne;
    return splitTransfers ? DeleteDecision::ConfirmManySkippingSplitTransfers : DeleteDecision::ConfirmMany;
}

std::string FKRegisterActions::confirmationMessage(DeleteDecision decision) {
    return decision == DeleteDecision::ConfirmOne
               ? localized("Are you sure you want to delete this transaction?")
               : localized("Are you sure you want to delete the selected transactions?");
}

std::string FKRegisterActions::splitTransferMessage() {
    return localized("This transaction was created as a transfer from a split transaction. In order to "
                     "change it, you must go to the orginal source transaction");
}

// A transaction already gone with an earlier one's transfer is passed over.
void FKRegisterActions::deleteSelected(const List& selected) {
    // The list's shared pointers keep a deleted record alive, so deleted() can still be asked when
    // its turn comes.
    for (const auto& transaction : selected)
        if (!isSplitTransfer(*transaction) && !transaction->deleted()) transaction->deleteWithTransfer();
}

void FKRegisterActions::remove(const List& selected, FKRegisterAlerts& alerts,
                               std::function<void()> deleted) {
    auto decision = deleteDecision(selected);
    if (decision == DeleteDecision::Nothing) return;
    if (decision == DeleteDecision::RefuseSplitTransfer) {
        alerts.alert(splitTransferMessage());
        return;
    }
    // The callback holds its own copies of the list and the decision, so it may run after this
    // method has returned. `alerts` is held by reference and has to outlive the question.
    alerts.confirm(confirmationMessage(decision), localized("Delete"),
                   [&alerts, selected, decision, deleted = std::move(deleted)] {
                       deleteSelected(selected);
                       if (deleted) deleted();
                       if (decision == DeleteDecision::ConfirmManySkippingSplitTransfers)
                           alerts.alert(splitTransferMessage());
                   });
}

// A status other than these two comes back unchanged, so the result can be stored without testing
// it first.
int FKRegisterActions::toggleStatus(int status) {
    if (status == FKDTransaction::kStatusNotCleared) return FKDTransaction::kStatusCleared;
    if (status == FKDTransaction::kStatusCleared) return FKDTransaction::kStatusNotCleared;
    return status;
}

void FKRegisterActions::setStatus(const List& selected, int status) {
    for (const auto& transaction : selected) {
        transaction->setStatus(status);
        transaction->save();
    }
}

void FKRegisterActions::applyToSelected(const List& selected,
                                        const std::function<void(FKDTransaction&)>& operation) {
    for (const auto& transaction : selected) {
        if (isSplitTransfer(*transaction)) continue;
        operation(*transaction);
        transaction->saveTransaction();
    }
}

void FKRegisterActions::setCategory(const List& selected, int64_t identifier) {
    auto category = FKDCategory::find(identifier);
    // An unknown identifier ends here, before any transaction is changed or saved.
    if (!category) return;
    applyToSelected(selected, [&](FKDTransaction& t) { t.setCategoryAndAdjustTransfer(category); });
}

void FKRegisterActions::setTransactionClass(const List& selected, int64_t identifier) {
    auto transactionClass = FKDClass::find(identifier);
    if (!transactionClass) return;
    applyToSelected(selected, [&](FKDTransaction& t) { t.setTransactionClass(transactionClass); });
}

void FKRegisterActions::setPayee(const List& selected, int64_t identifier) {
    auto payee = FKDPayee::find(identifier);
    if (!payee) return;
    // The payee is passed on by name, so the identifier serves only to find that name, once for
    // the whole selection.
    std::string name = payee->name();
    applyToSelected(selected, [&](FKDTransaction& t) { t.setPayeeName(name); });
}

// A mode that is none of the three leaves the list empty, and a purge then passes on no
// transactions.
FKRegisterActions::List FKRegisterActions::purgeList(int mode, FKDAccount& account, Date day) {
    List candidates;
    if (mode == kPurgeCleared) {
        candidates = account.clearedTransactions();
    } else if (mode == kPurgeReconciled) {
        candidates = account.reconciledTransactions();
    } else if (mode == kPurgeByDate) {
        // The range's end is included: the last second of the day before.
        Date end = LocalCalendar::startOfDay(day).addingSeconds(-1.0);
        // lowest() leaves the range open towards the past; min() would be the smallest positive
        // double and cut off earlier dates. For a `day` of 10 March 15:00 local time the range
        // ends on 9 March at 23:59:59.
        candidates =
            account.transactionsInDateRange(PVDateRange(Date(std::numeric_limits<double>::lowest()), end));
    }
    // Stands after the branches so that it holds for each mode, and for purgeCount as well as
    // purge.
    std::erase_if(candidates, [](const auto& t) { return t->deleted() || t->newRecord(); });
    return candidates;
}

// The list is built anew here, so what is purged follows the account's state now, not the state
// when a count was taken.
void FKRegisterActions::purge(int mode, FKDAccount& account, Date day) {
    account.purgeTransactions(purgeList(mode, account, day));
}

std::string FKRegisterActions::purgeConfirmation(size_t count, const std::string& accountName) {
    if (count == 1)
        return fmt::format(fmt::runtime(localized(
                               "Purge 1 transaction of {}? Its amount moves into the beginning balance.")),
                           accountName);
    // The localized text is known only at run time, hence fmt::runtime. A translation has to keep
    // the count before the name or number its placeholders; one that asks for more arguments than
    // are given makes fmt throw.
    return fmt::format(fmt::runtime(localized("Purge {} transactions of {}? Their amounts move into the "
                                              "beginning balance.")),
                       count, accountName);
}
