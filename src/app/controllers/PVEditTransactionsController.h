#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FKDTransaction;
class FKTransactionEditorOpener;
class PVEditTransactionsView;

// The register's actions: new, edit and delete, the status toggle and the row menu's setters. New and
// Edit go through the transaction editor's opener, which the editor's window sets.
class PVEditTransactionsController {
public:
    explicit PVEditTransactionsController(PVEditTransactionsView& view) : _view(view) {}

    // Not owned; nullptr while there is no editor.
    void setTransactionEditorOpener(FKTransactionEditorOpener* opener) { _opener = opener; }
    FKTransactionEditorOpener* transactionEditorOpener() const { return _opener; }

    // A new transaction of the selected account in the editor; nothing without an account or editor.
    void add();
    // The selected transaction in the editor.
    void edit();
    // Asks, then deletes the selection; a lone split transfer is refused with an alert.
    void remove();
    // A double click on a row: in the status column the status toggles, elsewhere the editor opens.
    void handleDoubleClick(const std::shared_ptr<FKDTransaction>& transaction, bool statusColumn);
    void toggleStatus(FKDTransaction& transaction);
    // The row menu's items, by status or record identifier.
    void setStatus(int status);
    void setCategory(int64_t identifier);
    void setTransactionClass(int64_t identifier);
    void setPayee(int64_t identifier);

private:
    // The setter on the selection, then the register filtered again with the same selection.
    void forEachSelectedTransaction(
        const std::function<void(const std::vector<std::shared_ptr<FKDTransaction>>&)>& setter);
    void openEditor(const std::shared_ptr<FKDTransaction>& transaction, bool isNew);

    PVEditTransactionsView& _view;
    FKTransactionEditorOpener* _opener = nullptr;
};
