#pragma once

#include "FKDPayee.h"
#include "ZuDynamicArray.h"

#include <string>

class FKListView;

// The payees table over the document's live payees, sorted by name: add, rename, delete.
class FKPayeesController {
public:
    explicit FKPayeesController(const ZuDynamicArray<FKDPayee>& payees) : _payees(payees) {}

    // The view is not owned; the window calls awakeFromNib once it is set.
    void setView(FKListView* view) { _view = view; }
    void awakeFromNib() { updateButtons(); }

    size_t numberOfRows() const { return _payees.count(); }
    std::string objectValue(size_t row) const;
    // Renames and saves the payee, then selects it where sorting put it.
    void setObjectValue(const std::string& name, size_t row);
    void selectionDidChange() { updateButtons(); }

    FKDPayee::Pointer selectedPayee() const;
    void selectPayee(const FKDPayee::Pointer& payee);
    // "new payee", saved, selected and put into editing.
    void add();
    void edit();
    // Asks first; only Delete deletes.
    void remove();
    void windowDidResignKey();

private:
    void updateButtons();

    const ZuDynamicArray<FKDPayee>& _payees;
    FKListView* _view = nullptr;
};
