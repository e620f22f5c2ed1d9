#pragma once

#include <memory>

class FKDAccount;
class FKDTransaction;
class PVPanelController;

// Opens the transaction editor on one transaction of an account. The register's New and Edit, and the
// other windows that edit a transaction, go through it, so that they need not know the editor's window.
class FKTransactionEditorOpener {
public:
    virtual ~FKTransactionEditorOpener() = default;

    // `isNew`: the transaction was just made with createTransaction(); the editor's Cancel discards it.
    virtual void editTransaction(const std::shared_ptr<FKDAccount>& account,
                                 const std::shared_ptr<FKDTransaction>& transaction, bool isNew) = 0;
    // Edits a saved transaction in place of `previous`'s sheet, which comes back when the editor ends.
    virtual void editTransactionFrom(PVPanelController& previous, const std::shared_ptr<FKDAccount>& account,
                                     const std::shared_ptr<FKDTransaction>& transaction) = 0;
};
