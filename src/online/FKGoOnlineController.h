#pragma once

#include "FKDownloadResults.h"
#include "FKPanelWorkerController.h"
#include "FKStatementRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKDAccount;
class FKGoOnlineProtocol;
class FKStatement;

// A go-online run: downloads the new statement of every online account (or of one), files its rows
// as downloads awaiting review and ends in a summary. Everything but the network exchange runs on the
// main thread; each account's exchange is one job on the worker, which works on a request copied
// beforehand. Before the downloads the bank list is brought in when none is stored or an account's
// bank is missing from it. Cancel ends the run at once: no alert, no summary, the account unchanged.
class FKGoOnlineController : public FKPanelWorkerController {
public:
    using AccountPointer = std::shared_ptr<FKDAccount>;
    // An account whose download failed, and why.
    struct Failure {
        AccountPointer account;
        std::string text;
    };

    explicit FKGoOnlineController(FKGoOnlineProtocol& delegate) : _delegate(delegate) {}
    ~FKGoOnlineController() override { stopWorking(); }

    // Every online account; a warning when there is none. Nothing while a run is in progress.
    void goOnlineAll();
    // One account; one not set up for online access offers its online setup.
    void goOnlineFor(const AccountPointer& account);
    bool online() const { return _online; }
    // The accounts finished in this (or the last) run, in order.
    const std::vector<FKDownloadResults>& downloadResults() const { return _downloadResults; }
    const std::vector<Failure>& failures() const { return _failures; }

protected:
    void doWork() override;
    void doneWorking() override;
    void cancelDone() override;
    std::string workerStartingMessage() const override;
    std::string workerDoneMessage() const override;

private:
    enum class Ending { allAccounts, oneAccount };

    void goOnlineForAccounts(std::vector<AccountPointer> accounts, Ending ending);
    bool needsBankListUpdate() const;
    void kickoffDownloads();
    void startDownloadFrom(size_t index);
    void downloadTransactions(const std::string& password);
    void finishDownload();
    void fileStatement();
    void processNextAccount();
    void afterAccounts();
    void endRun();
    // A completion that runs `step` only while this run lasts.
    template <class Step> auto inRun(Step step);
    // The alert of a failed download; the run goes on with the next account.
    void fail(const std::string& text);

    void downloadStatement();
    std::string downloadingText() const;

    FKGoOnlineProtocol& _delegate;
    bool _online = false;
    // Lives as long as the run; completions hold it weakly.
    std::shared_ptr<bool> _run;
    Ending _ending = Ending::allAccounts;
    bool _doingBankListUpdate = false;
    std::vector<AccountPointer> _accounts;
    size_t _currentAccountIndex = 0;
    std::optional<FKDownloadResults> _currentResults;
    std::vector<FKDownloadResults> _downloadResults;
    std::vector<Failure> _failures;
    // The job's input, made on the main thread, and its output, read there after its end.
    FKStatementRequest _request;
    std::shared_ptr<FKStatement> _statement;
    std::string _errorText;
};
