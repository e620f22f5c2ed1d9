#pragma once

#include "Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FKDAccount;
class FKDTransaction;
class FKRegisterAlerts;

// The register's decisions on the selected transactions: deleting, statuses, the context menu's
// setters and purging. A split transfer (made by a split of another transaction) is changed only
// through its source, so the deletion and the setters leave it alone.
class FKRegisterActions {
public:
    using List = std::vector<std::shared_ptr<FKDTransaction>>;

    enum class DeleteDecision {
        Nothing,                          // no selection
        RefuseSplitTransfer,              // only split transfers: the alert, nothing deleted
        ConfirmOne,                       // "Are you sure you want to delete this transaction?"
        ConfirmMany,                      // "... the selected transactions?"
        ConfirmManySkippingSplitTransfers // the same, then the split-transfer alert once
    };
    enum PurgeMode : int { kPurgeCleared = 0, kPurgeReconciled = 1, kPurgeByDate = 2 };

    static DeleteDecision deleteDecision(const List& selected);
    // The confirmation's text of a decision that asks.
    static std::string confirmationMessage(DeleteDecision decision);
    static std::string splitTransferMessage();
    // Each selected transaction with its transfers, in row order, split transfers left out.
    static void deleteSelected(const List& selected);
    // Asks, then deletes the selection and runs `deleted`; a lone split transfer is refused with an
    // alert, and split transfers among others are kept, told once after the deletion.
    static void remove(const List& selected, FKRegisterAlerts& alerts, std::function<void()> deleted = {});

    // Uncleared and cleared swap; reconciled and void stay.
    static int toggleStatus(int status);
    // Every selected transaction, split transfers too, takes the status and is saved.
    static void setStatus(const List& selected, int status);
    // The operation on every selected transaction but the split transfers, each saved with its partner.
    static void applyToSelected(const List& selected, const std::function<void(FKDTransaction&)>& operation);
    // The row menu's setters: the record of that identifier on every selected transaction but the split
    // transfers; nothing for an unknown record.
    static void setCategory(const List& selected, int64_t identifier);
    static void setTransactionClass(const List& selected, int64_t identifier);
    static void setPayee(const List& selected, int64_t identifier);

    // What a purge of the mode would take from the account: its cleared or reconciled transactions, or
    // those dated strictly before the local day of `day`.
    static List purgeList(int mode, FKDAccount& account, Date day);
    static size_t purgeCount(int mode, FKDAccount& account, Date day) {
        return purgeList(mode, account, day).size();
    }
    static void purge(int mode, FKDAccount& account, Date day);
    // "Purge %1 transactions of %2? ...", in the singular for one; nothing to ask about for none.
    static std::string purgeConfirmation(size_t count, const std::string& accountName);

private:
    static bool isSplitTransfer(const FKDTransaction& transaction);
};
