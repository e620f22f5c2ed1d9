/*
 * Combines a dialog with the view interface through which a controller reads and sets the account
 * choice. The sheet owns the controller, while the widgets belong to Qt's parent tree. Three
 * members, _allowsEmpty, _clearing and _lastSelected, together decide whether an empty table
 * selection may stand.
 */
#pragma once

#include "FKSelectAccountView.h"
#include "PVSheet.h"

#include <functional>
#include <memory>

class FKAccountsModel;
class FKSelectAccountController;
class PVAccountsController;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

// "Choose Account": the account an import goes into, picked from the list or named anew. The list
// offers the main window's selection first; in the existing-account way it keeps a selection.
class FKSelectAccountSheet : public PVSheet, public FKSelectAccountView {
    Q_OBJECT
public:
    using MainWindowSelection = std::function<std::shared_ptr<FKDAccount>()>;

    FKSelectAccountSheet(QWidget* mainWindow, MainWindowSelection mainWindowSelection);
    ~FKSelectAccountSheet() override;

    FKSelectAccountController& controller() const { return *_controller; }
    QTableView* accountsTable() const { return _table; }
    QLineEdit* nameField() const { return _name; }
    QLabel* nameLabel() const { return _nameLabel; }
    QRadioButton* existingButton() const { return _existing; }
    QRadioButton* newButton() const { return _new; }

    // FKSelectAccountView
    PVPanelView& panelView() override { return *this; }
    std::string newAccountName() const override;
    void setNewAccountName(const std::string& name) override;
    std::shared_ptr<FKDAccount> selectedAccount() const override;
    void selectMainWindowAccounts() override;
    void setAllowsEmptySelection(bool allows) override { _allowsEmpty = allows; }
    void clearSelection() override;
    void showUseExistingAccount(bool useExisting) override;
    void refuseNewAccountName(const std::string& message) override;

private:
    // Runs for user clicks and for selections made by the program alike, and can re-enter itself
    // when it restores an account.
    void selectionChanged();

    // Called at each selectMainWindowAccounts, so it gives the selection of that moment; may be
    // empty.
    MainWindowSelection _mainWindowSelection;
    FKAccountsModel* _accounts;
    QTableView* _table;
    PVAccountsController* _selection;
    QRadioButton* _existing;
    QRadioButton* _new;
    QLabel* _nameLabel;
    QLineEdit* _name;
    std::unique_ptr<FKSelectAccountController> _controller;
    // When false, a selection the user empties is replaced by _lastSelected.
    bool _allowsEmpty = false;
    bool _clearing = false;
    // The account of the latest accepted selection, null after an accepted empty one. Holding it
    // shared keeps the account alive for as long as it may be restored.
    std::shared_ptr<FKDAccount> _lastSelected;
};
