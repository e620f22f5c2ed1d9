#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class FKBalanceDisplay;
class FKDAccount;
class FKMainWindowModels;
class FKPreferencesCenter;
class FKPrintingView;
class FKRegisterView;
class PVAccountsController;
class QTabWidget;
class RVGeneralTableView;
class UserDefaults;

namespace Ui {
class MainWindow;
}

// The content of the main window of an open database: the tabs (the register tab first), the
// accounts with the selected account's and the master balance under them, and the selected
// account's register.
class FKDocumentWindow : public QWidget {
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
    // Nothing for the current value; the tab of a panel that is not built yet is not shown.
    void setActivePanel(int panel);
    bool showingAccounts() const { return _activePanel == kRegisterPanel; }

    std::shared_ptr<FKDAccount> selectedAccount() const;
    void selectAccount(const std::shared_ptr<FKDAccount>& account);

    QTabWidget* tabs() const;
    RVGeneralTableView* accountsTable() const;
    FKRegisterView* transactionsTable() const;
    FKBalanceDisplay* accountBalance() const;
    FKBalanceDisplay* masterBalance() const;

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

private:
    void accountSelectionChanged();
    void deleteAccount(const std::shared_ptr<FKDAccount>& account);
    std::unique_ptr<FKPrintingView> registerPrintingView() const;

    std::unique_ptr<Ui::MainWindow> _ui;
    FKMainWindowModels& _models;
    PVAccountsController* _accountsController;
    int _activePanel = kRegisterPanel;
    std::map<int, PrintSource> _printSources;
};
