#pragma once

#include "FKRegisterAlerts.h"

#include <memory>
#include <string>
#include <vector>

class FKDAccount;
class FKDTransaction;

// The register of the main window as its controller sees it: the selected account, the selected
// transactions, and the alerts it asks with.
class PVEditTransactionsView : public FKRegisterAlerts {
public:
    using List = std::vector<std::shared_ptr<FKDTransaction>>;

    virtual ~PVEditTransactionsView() = default;

    virtual std::shared_ptr<FKDAccount> selectedAccount() const = 0;
    // From the lowest row to the highest.
    virtual List selectedTransactions() const = 0;
    // The rows of those the register shows become the selection, the first scrolled into view; an
    // empty list deselects every row.
    virtual void setSelectedTransactions(const List& transactions) = 0;
    // The register filters its account's transactions again and reloads.
    virtual void refilter() = 0;
};
