#pragma once

#include "FKAccountInfo.h"
#include "FKInstituteFields.h"
#include "FKPanelWorkerController.h"

#include <optional>
#include <string>
#include <vector>

// The account list of the online setup: refreshes the bank's directory details and profile, then asks
// the bank which accounts the login holds. The job works on the plain copies of the request, so that
// Cancel stops either step.
class FKSelectOnlineAccountController : public FKPanelWorkerController {
public:
    struct Request {
        FKInstituteFields institute;
        std::string login;
        std::string password;
        // Empty: made from the login when the bank requires one.
        std::string clientUID;
    };

    ~FKSelectOnlineAccountController() override { stopWorking(); }

    // Empties the list and starts the job. Main thread.
    void startTransfer(Request request);
    // The accounts of the last answer by account id, those reported before a failure included.
    const std::vector<FKAccountInfo>& accounts() const { return _onlineAccounts; }
    // Why the last job failed: the bank's or the refresh's text.
    const std::string& errorText() const { return _errorText; }
    // The account of that row, with the client UID the request used; handed back on OK only.
    void choose(size_t row);
    const std::optional<FKAccountInfo>& selectedAccount() const { return _selectedAccount; }

protected:
    void doWork() override;
    void doneWorking() override;
    std::string workerStartingMessage() const override;
    std::string workerDoneMessage() const override;

private:
    bool fail(std::string text);
    bool requestAccounts(const FKInstituteFields& institute);

    Request _request;
    std::vector<FKAccountInfo> _newAccounts;
    std::vector<FKAccountInfo> _onlineAccounts;
    std::optional<FKAccountInfo> _selectedAccount;
    std::string _errorText;
};
