#pragma once

#include "PVEditTransactionsView.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class FKBalanceDisplay;
class FKDAccount;
class FKDTransaction;
class FKMainWindowModels;
class FKPreferencesCenter;
class FKPrintingView;
class FKRegisterView;
class FKWorkInProgress;
class PVAccountsController;
class PVEditTransactionsController;
class QComboBox;
class QLineEdit;
class QTabWidget;
class RVGeneralTableView;
class UserDefaults;

namespace Ui {
class MainWindow;
}

// The content of the main window of an open database: the tabs (the register tab first), the
// accounts with the selected account's and the master balance under them, and the selected
// account's register with its search field and status filter.
class FKDocumentWindow : public QWidget, public PVEditTransactionsView {
    Q_OBJECT
public:
    enum Panel { kRegisterPanel = 0, kReportPanel = 1, kBudgetPanel = 2, kReconciliationPanel = 3 };
    // The pages a tab prints now; nothing when it has nothing to print.
    using PrintSource = std::function<std::unique_ptr<FKPrintingView>()>;

    // None is owned: the document keeps the models and the preferences.
    FKDocumentWindow(FKMainWindowModels& models, FKPreferencesCenter& preferences, UserDefaults& defaults,
                     QWidget* parent = nullptr);
    ~FKDocumentWindow() override;

    int activePanel() const { return _activePanel; }
    // The panel shown before the active one.
    int previousPanel() const { return _previousPanel; }
    // Nothing for the current value; the tab of a panel that is not built yet is not shown.
    void setActivePanel(int panel);
    bool showingAccounts() const { return _activePanel == kRegisterPanel; }

    std::shared_ptr<FKDAccount> selectedAccount() const override;
    void selectAccount(const std::shared_ptr<FKDAccount>& account);

    QTabWidget* tabs() const;
    RVGeneralTableView* accountsTable() const;
    FKRegisterView* transactionsTable() const;
    FKBalanceDisplay* accountBalance() const;
    FKBalanceDisplay* masterBalance() const;
    QLineEdit* searchField() const;
    QComboBox* statusFilter() const;
    // The register's actions, answering its double clicks and row menu.
    PVEditTransactionsController& editTransactions() const { return *_editTransactions; }
    // The guard the window's alerts hold; none at first.
    void setWorkInProgress(FKWorkInProgress* guard) { _guard = guard; }

    // PVEditTransactionsView; the selection top to bottom.
    List selectedTransactions() const override;
    void setSelectedTransactions(const List& transactions) override;
    void refilter() override;
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override;
    void alert(const std::string& message) override;

    // What the tab of `panel` prints; the register tab prints the selected account's register.
    void setPrintSource(int panel, PrintSource source);
    // Whether the active tab prints.
    bool canPrint() const;
    // The active tab's pages; nothing for a tab that prints nothing.
    std::unique_ptr<FKPrintingView> printingView() const;

public slots:
    // Asks, then deletes the selected account with its category and transactions.
    void removeAccount();

signals:
    void activePanelChanged(int panel);
    // The selected account or transactions changed.
    void selectionChanged();

private:
    // The account selected last in this database (else the first), and noting the one selected now.
    void selectLastAccount();
    void accountSelectionChanged();
    void deleteAccount(const std::shared_ptr<FKDAccount>& account);
    std::unique_ptr<FKPrintingView> registerPrintingView() const;
    QString registerFilterTitle() const;
    void setupRegisterActions();
    void setupFilters();

    std::unique_ptr<Ui::MainWindow> _ui;
    FKMainWindowModels& _models;
    UserDefaults& _defaults;
    PVAccountsController* _accountsController;
    std::unique_ptr<PVEditTransactionsController> _editTransactions;
    FKWorkInProgress* _guard = nullptr;
    int _activePanel = kRegisterPanel;
    int _previousPanel = kRegisterPanel;
    std::map<int, PrintSource> _printSources;
};
