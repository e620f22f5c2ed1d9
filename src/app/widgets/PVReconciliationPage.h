#pragma once

#include "PVReconciliationView.h"

#include <QWidget>

#include <functional>
#include <memory>

class FKDAccount;
class FKDocumentDatabase;
class FKPreferencesCenter;
class FKPrintingView;
class FKReconciliationModel;
class FKTransactionEditorOpener;
class FKTransactionMenu;
class FKWorkInProgress;
class PVReconciliationController;
class PVStatementSheet;
class QLabel;
class QPushButton;
class RVGeneralTableView;

// The reconciliation tab: the statement's beginning and ending balance and the difference, the
// account's unreconciled transactions with a check box each, and the buttons Add, Edit, Delete,
// Status, Check All, Check None and Done. The statement sheet comes up each time the tab is chosen.
class PVReconciliationPage : public QWidget, public PVReconciliationView {
public:
    // Nothing is owned; `opener` gives the transaction editor when there is one.
    PVReconciliationPage(const FKDocumentDatabase& database, FKPreferencesCenter* preferences,
                         FKWorkInProgress* guard, std::function<FKTransactionEditorOpener*()> opener,
                         QWidget* parent = nullptr);
    ~PVReconciliationPage() override;

    // How the page has the main window show another tab.
    void setPanelSwitcher(std::function<void(int)> switcher) { _switcher = std::move(switcher); }
    // The tab was chosen, coming from `previousPanel`: the statement sheet for the account; false,
    // with nothing shown, without one.
    bool begin(int previousPanel, std::shared_ptr<FKDAccount> account);
    // Transactions changed while the tab is shown.
    void refresh();
    PVReconciliationController& controller() const { return *_controller; }
    // The listed transactions as the table shows them, under the account and today's date.
    std::unique_ptr<FKPrintingView> printingView() const;

    RVGeneralTableView* table() const { return _table; }
    FKReconciliationModel* model() const { return _model; }
    PVStatementSheet* sheet() const { return _sheet; }
    FKTransactionMenu* rowMenu() const { return _menu; }
    QLabel* differenceDisplay() const { return _difference; }

    // PVReconciliationView
    PVPanelView& statementSheet() override;
    void setStatementFields(double beginningBalance, double endingBalance, Date statementDate,
                            const std::shared_ptr<FKDCurrency>& currency) override;
    std::optional<double> beginningBalanceField() const override;
    std::optional<double> endingBalanceField() const override;
    Date statementDateField() const override;
    void refuseBalance(Balance balance, const std::string& message) override;
    void showStatement(const std::string& beginning, const std::string& ending,
                       const std::string& difference) override;
    void transactionsChanged() override;
    List selectedTransactions() const override;
    void setSelectedTransactions(const List& transactions) override;
    void inform(const std::string& message, std::function<void()> then) override;
    void ask(const std::string& message, std::function<void(Answer)> answered) override;
    void setActivePanel(int panel) override;
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override;
    void alert(const std::string& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tickSelectedRows();
    void focusList();
    void restoreCurrentRow();
    QWidget* makeDisplays();
    QWidget* makeButtons();
    void makeTable(const FKDocumentDatabase& database, FKPreferencesCenter* preferences);
    QPushButton* button(const QString& title, const char* name, void (PVReconciliationController::*action)());
    void menuItemChosen(int tag, qint64 value);
    void selectionChanged();

    FKWorkInProgress* _guard;
    PVStatementSheet* _sheet;
    std::unique_ptr<PVReconciliationController> _controller;
    FKReconciliationModel* _model = nullptr;
    RVGeneralTableView* _table = nullptr;
    FKTransactionMenu* _menu = nullptr;
    QLabel *_beginning = nullptr, *_ending = nullptr, *_difference = nullptr;
    QPushButton *_edit = nullptr, *_delete = nullptr;
    std::shared_ptr<FKDTransaction> _currentTransaction; // the current row's, kept across reloads
    int _currentColumn = 0;
    std::function<void(int)> _switcher;
};
