#pragma once

#include "PVPanelController.h"

#include <functional>
#include <memory>

class FKDAccount;
class PVPurgeTransactionsView;

// Purge Transactions: on OK, once the user confirms how many transactions go, the selected account's
// cleared, reconciled or older transactions are purged into its beginning balance.
class PVPurgeTransactionsController : public PVPanelController {
public:
    using AccountSource = std::function<std::shared_ptr<FKDAccount>()>;

    PVPurgeTransactionsController(PVPurgeTransactionsView& view, AccountSource selectedAccount);

    // Asks; Purge purges and ends the sheet, Cancel leaves it up. With nothing to purge the user is told
    // so instead and the sheet stays up.
    void closePanel() override;

private:
    PVPurgeTransactionsView& _view;
    AccountSource _selectedAccount;
};
