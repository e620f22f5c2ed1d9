#pragma once

#include "FKPanelWorkerController.h"

// The job of the bank-list panels: downloads the financial-institution directory's bank list and
// stores it. A failed download keeps the stored institutes and says so in the status line.
class FKBankListCommonController : public FKPanelWorkerController {
public:
    void startDownload() { startWorking(); }

protected:
    void doWork() override;
    std::string workerDoneMessage() const override;
    // The done text of a download that stored the list.
    virtual std::string listStoredMessage() const;
};
