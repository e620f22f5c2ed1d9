#pragma once

#include "FKBankListCommonController.h"

#include <memory>
#include <vector>

class FKDFinancialInstitute;

// The bank chooser of the online setup: downloads the bank list, then lists every stored institute by
// name. The chosen bank is handed back only when the chooser ends with OK.
class FKBankListSelectController : public FKBankListCommonController {
public:
    using Bank = std::shared_ptr<FKDFinancialInstitute>;

    // Forgets the last choice, lists the stored institutes and starts the download. Main thread.
    void begin();
    // The institutes in name order; reloaded when a download ends, failed or not.
    const std::vector<Bank>& banks() const { return _banks; }
    void choose(Bank bank) { _selectedBank = std::move(bank); }
    const Bank& selectedBank() const { return _selectedBank; }

protected:
    void doneWorking() override;
    std::string listStoredMessage() const override;

private:
    void updateBanks();

    std::vector<Bank> _banks;
    Bank _selectedBank;
};
