#pragma once

#include "Date.h"
#include "PVPanelController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKDAccount;
class FKDTransaction;
class FKRegister;
class FKTransactionEditorOpener;
class PVReconciliationView;

// Reconciles one account with a bank statement. The statement sheet asks for the beginning and ending
// balance and the date, which are stored on the account as the statement under way; the tab then lists
// the account's unreconciled transactions, each ticked or not, and keeps the difference between the
// statement and the ticked ones. The difference is counted in whole cents, so that amounts that add up
// on paper also add up here. Done either congratulates or offers an adjustment, then reconciles the
// ticked transactions.
class PVReconciliationController : public PVPanelController {
public:
    using List = std::vector<std::shared_ptr<FKDTransaction>>;
    static constexpr int kRegisterPanel = 0;
    static constexpr int kReconciliationPanel = 3;

    explicit PVReconciliationController(PVReconciliationView& view);
    ~PVReconciliationController() override;

    // The register whose running balances the "balance" order follows; not owned, may be none.
    void setRegister(const FKRegister* reg) { _register = reg; }
    // The transaction editor of the document, asked each time; it may give none.
    void setTransactionEditorOpener(std::function<FKTransactionEditorOpener*()> opener) {
        _opener = std::move(opener);
    }
    // The tab the main window showed before the reconciliation's; Cancel in the sheet goes back to it.
    void setOldTabIndex(int panel) { _oldTabIndex = panel; }
    int oldTabIndex() const { return _oldTabIndex; }
    // Fills the sheet from the account's statement details and lists its transactions; false, with
    // nothing changed, without an account.
    bool setAccount(std::shared_ptr<FKDAccount> account);
    const std::shared_ptr<FKDAccount>& account() const { return _account; }

    // OK in the sheet: refused with an alert while a balance is no amount.
    void closePanel() override;
    void aboutToEnd(bool ok) override;

    double beginningBalance() const { return _beginningBalance; }
    double endingBalance() const { return _endingBalance; }
    Date statementEndingDate() const { return _statementEndingDate; }
    // The ticked, not void transactions plus the beginning balance, minus the ending balance.
    int64_t differenceInCents() const { return _differenceInCents; }
    double difference() const { return static_cast<double>(_differenceInCents) / 100.0; }

    // The account's unreconciled register transactions that were ever saved, in the table's order.
    void updateTransactions();
    void updateDifference();
    const List& transactions() const { return _transactions; }
    // Ticks or unticks a listed transaction and saves it; false for a void one, which is left alone.
    bool setPendingReconcile(size_t row, bool pending);
    // The table's order: a column's identifier and its direction.
    void sortTransactions(const std::string& identifier, bool ascending);
    const std::string& sortIdentifier() const { return _sortIdentifier; }

    // The tab's buttons.
    void add();
    void edit();
    void remove();
    void checkAll() { updateAll(true); }
    void checkNone() { updateAll(false); }
    void updateAll(bool pending);
    void done();
    // The status menu: 2 ticks only; another status is set and clears the tick.
    void setStatus(int status);
    // The row menu's setters, by record identifier; split transfers are left alone.
    void setCategory(int64_t identifier);
    void setTransactionClass(int64_t identifier);
    void setPayee(int64_t identifier);

    // The print's title lines, under the account's name and `today`, and its summary line.
    std::vector<std::string> printTitleLines(const std::string& today) const;
    std::string printSummary() const;

private:
    std::string money(double amount) const;
    std::string moneyOfCents(int64_t cents) const;
    // Ends the reconciliation, with an adjustment of that difference when one is given.
    void finish(std::optional<double> adjustment);

    PVReconciliationView& _view;
    const FKRegister* _register = nullptr;
    std::function<FKTransactionEditorOpener*()> _opener;
    std::shared_ptr<FKDAccount> _account;
    int _oldTabIndex = kRegisterPanel;
    double _beginningBalance = 0.0;
    double _endingBalance = 0.0;
    Date _statementEndingDate;
    int64_t _differenceInCents = 0;
    List _transactions;
    std::string _sortIdentifier = "date";
    bool _sortAscending = true;
};
