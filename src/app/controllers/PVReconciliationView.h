#pragma once

#include "Date.h"
#include "FKRegisterAlerts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKDCurrency;
class FKDTransaction;
class PVPanelView;

// The reconciliation tab as its controller sees it: the statement sheet's fields, the tab's three
// displays and its table, the alerts, and the main window's tabs.
class PVReconciliationView : public FKRegisterAlerts {
public:
    using List = std::vector<std::shared_ptr<FKDTransaction>>;
    enum class Answer { Yes, No, Cancel };
    enum class Balance { Beginning, Ending };

    // The statement sheet.
    virtual PVPanelView& statementSheet() = 0;
    // The sheet's money fields take amounts of `currency` (none: the base currency).
    virtual void setStatementFields(double beginningBalance, double endingBalance, Date statementDate,
                                    const std::shared_ptr<FKDCurrency>& currency) = 0;
    // Nothing for a text that is no amount.
    virtual std::optional<double> beginningBalanceField() const = 0;
    virtual std::optional<double> endingBalanceField() const = 0;
    virtual Date statementDateField() const = 0;
    // The alert that refuses the balance's field; the sheet stays up and the field keeps what was typed,
    // selected.
    virtual void refuseBalance(Balance balance, const std::string& message) = 0;

    // The beginning balance, ending balance and difference as money texts.
    virtual void showStatement(const std::string& beginning, const std::string& ending,
                               const std::string& difference) = 0;
    // The table shows the controller's transactions anew.
    virtual void transactionsChanged() = 0;
    // From the lowest row to the highest.
    virtual List selectedTransactions() const = 0;
    // The rows of those listed become the selection; an empty list deselects every row.
    virtual void setSelectedTransactions(const List& transactions) = 0;

    // An alert with the single button "OK"; `then` runs when it ends.
    virtual void inform(const std::string& message, std::function<void()> then) = 0;
    // An alert with the buttons "Yes" (default), "No" and "Cancel".
    virtual void ask(const std::string& message, std::function<void(Answer)> answered) = 0;
    // The main window shows the tab of the panel (0 register, 1 report, 2 budget, 3 reconciliation).
    virtual void setActivePanel(int panel) = 0;
};
