/*
 * Takes a list of accounts through their downloads, one at a time. Steps on the main thread choose
 * the account, get its password and fill _request; the worker job leaves its outcome in _statement
 * or _errorText; doneWorking then picks the next step. An optional bank list update runs first as
 * a job of its own. Success and failure both lead to processNextAccount, until afterAccounts shows
 * the results and endRun closes the run. _online keeps a second run from starting, and the _run
 * token ties the delegate's answers to their run.
 */
#include "FKGoOnlineController.h"

#include "FKAccountLogin.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "FKFidbClient.h"
#include "FKGoOnlineProtocol.h"
#include "FKInstituteRefresh.h"
#include "FKStatement.h"
#include "FKStatementHandler.h"
#include "FKStatementProcessor.h"
#include "FormatText.h"
#include "Localized.h"
#include "Utf8Text.h"

#include <algorithm>
#include <fmt/format.h>

namespace {
std::string formatted(const char* english, const auto&... values) {
    // The translated format is known only at run time, so fmt cannot check it while compiling; a
    // translation must keep the placeholders.
    return fmt::format(fmt::runtime(localized(english)), values...);
}

bool isOnline(const FKDAccount& account) {
    return account.online();
}

bool isFresh(FKDAccount& account) {
    return account.transactions().empty() && account.beginningBalance() == 0.0;
}

// A bank's server may send any text of any length: the alert shows its first line without control
// characters, cut to a length an alert can show.
constexpr size_t kShownTextChars = 200;

std::string shownText(std::string_view text) {
    // Without a line break find_first_of gives npos, and substr then keeps the whole text.
    std::string line = Utf8Text::cleaned(text.substr(0, text.find_first_of("\r\n")));
    std::string_view shown = Utf8Prefix(line, kShownTextChars);
    return shown.size() < line.size() ? std::string(shown) + "\u2026" : line;
}

// A status code that the bank answered with goes with its message.
std::string failureText(const COfxClient& client) {
    std::string text = shownText(client.ErrorText());
    int code = client.ErrorCode();
    // Codes in this range are the client's own, and their number would tell the user nothing.
    bool ours = code >= COfxClient::kRequestFailed && code <= COfxClient::kMalformed;
    return ours ? text : formatted("{} (status {})", text, code);
}
} // namespace

template <class Step> auto FKGoOnlineController::inRun(Step step) {
    // The wrapper holds the token weakly. Once endRun or a new run has replaced it, lock() fails
    // and a late answer is dropped, so a step that captures `this` runs only while its run lasts.
    return [run = std::weak_ptr(_run), step = std::move(step)](const auto&... answer) {
        if (run.lock()) step(answer...);
    };
}

void FKGoOnlineController::fail(const std::string& text) {
    const AccountPointer& account = _accounts[_currentAccountIndex];
    _failures.push_back({account, text});
    // The run pauses here with no job running; the answer to the alert moves it on to the next
    // account.
    _delegate.displayAlert(
        formatted("Could not download transactions from account {}: {}", account->name(), text), false,
        inRun([this](bool) { processNextAccount(); }));
}

void FKGoOnlineController::goOnlineAll() {
    if (_online) return;
    auto accounts = FKDAccount::accounts();
    // Also true for an empty list, so a database without accounts gets this alert too.
    if (std::ranges::none_of(accounts, [](const auto& account) { return isOnline(*account); })) {
        _delegate.displayAlert(
            localized("None of your accounts are setup for online access. Go to the Account "
                      "Info dialog for each account you'd like to setup and press the "
                      "Online Setup button."),
            false, [](bool) {});
        return;
    }
    // Offline accounts are passed along as well; startDownloadFrom skips them.
    goOnlineForAccounts(std::move(accounts), Ending::allAccounts);
}

void FKGoOnlineController::goOnlineFor(const AccountPointer& account) {
    if (_online || !account) return;
    if (isOnline(*account)) return goOnlineForAccounts({account}, Ending::oneAccount);
    // No run exists yet, so the answer is not wrapped in inRun, whose token would be missing and
    // would drop it.
    _delegate.displayAlert(
        localized("This account is not set up for online access. Would you like to do that now?"), true,
        [this, account](bool ok) {
            if (ok) _delegate.setupForOnline(account);
        });
}

void FKGoOnlineController::goOnlineForAccounts(std::vector<AccountPointer> accounts, Ending ending) {
    // A fresh token, so that answers meant for an earlier run no longer count.
    _run = std::make_shared<bool>(true);
    _online = true;
    _ending = ending;
    _downloadResults.clear();
    _failures.clear();
    _accounts = std::move(accounts);
    _delegate.showProgress();
    _doingBankListUpdate = needsBankListUpdate();
    kickoffDownloads();
}

// No bank list yet, or an online account whose bank it lacks.
bool FKGoOnlineController::needsBankListUpdate() const {
    if (FKDFinancialInstitute::changeNumber() == 0) return true;
    return std::ranges::any_of(_accounts, [](const AccountPointer& account) {
        // An account with fiUid 0 names no bank, so a new list could not help it.
        return account->fiUid() != 0 && !account->financialInstitute();
    });
}

void FKGoOnlineController::kickoffDownloads() {
    // Reached twice in a run that updates the list: first with the flag set, then from doneWorking
    // with it cleared.
    if (_doingBankListUpdate) {
        startWorking();
        // The job runner starts nothing while the cancel flag is raised. No doneWorking would
        // follow then, and _online would stay set and block later runs.
        if (!working()) endRun();
        return;
    }
    startDownloadFrom(0);
}

// The first online account from `index` on; past the last one the run ends.
void FKGoOnlineController::startDownloadFrom(size_t index) {
    while (index < _accounts.size() && !isOnline(*_accounts[index]))
        ++index;
    _currentAccountIndex = index;
    if (index >= _accounts.size()) return afterAccounts();
    const AccountPointer& account = _accounts[index];
    // Freshness must be noted before the download, since processing adds the transactions that
    // would make the account look used.
    _currentResults.emplace(account, isFresh(*account));
    _delegate.updateProgressForAccount(downloadingText());
    auto stored = login(*account, _delegate.blowfishContext());
    // A record stored without a context has no password, so a login may be there and the user
    // still has to be asked.
    if (stored && !stored->password().empty()) return downloadTransactions(stored->password());
    _delegate.askForOnlinePassword(account->name(), inRun([this](const std::string& password) {
                                       // An answer that comes while a job runs must not overwrite
                                       // the _request that the worker is reading.
                                       if (working()) return;
                                       // No password skips the account without an alert or an
                                       // entry in _failures.
                                       if (password.empty()) return processNextAccount();
                                       downloadTransactions(password);
                                   }));
}

// Copies what the job needs while on the main thread.
void FKGoOnlineController::downloadTransactions(const std::string& password) {
    const AccountPointer& account = _accounts[_currentAccountIndex];
    auto institute = account->financialInstitute();
    if (!institute) return fail(localized("The account's bank is not in the bank list."));
    // The login name and client UID come from the stored record even when the password was typed
    // in; without a record both are empty.
    auto stored = login(*account, _delegate.blowfishContext());
    _request = FKStatementRequest::make(*account, *institute, stored ? stored->login() : "", password,
                                        stored ? stored->clientUID() : "");
    startWorking();
    if (!working()) endRun();
}

void FKGoOnlineController::doWork() {
    if (_doingBankListUpdate) {
        setSuccess(FKFidbClient::configuredClient().updateFiList());
        return;
    }
    downloadStatement();
}

// On the worker: a refresh of the bank's details and profile when due, then the statement request.
void FKGoOnlineController::downloadStatement() {
    // Clears what the previous account left, so that finishDownload sees only this job's outcome.
    _statement.reset();
    _errorText.clear();
    FKInstituteRefresh refresh(FKFidbClient::configuredClient(), _request.institute);
    if (!refresh.update(false)) {
        _errorText = shownText(refresh.errorText());
        return;
    }
    // No error text is needed: doneWorking ends the run for a cancelled job before it looks at the
    // outcome.
    if (cancelled()) return;
    // Filled through the handler and handed to _statement only on success, so a half-read
    // statement is never processed.
    auto statement = std::make_shared<FKStatement>();
    FKStatementHandler handler(statement, _request.number);
    COfxClient client;
    if (!client.GetStatement(_request.signOnFor(refresh.fields()), _request.bankId, _request.number,
                             _request.accountType, _request.start, handler)) {
        // The handler's own error text goes before the client's.
        _errorText = !handler.errorText().empty() ? shownText(handler.errorText()) : failureText(client);
        if (_errorText.empty()) _errorText = localized("unknown error");
        return;
    }
    _statement = std::move(statement);
    setSuccess(true);
}

void FKGoOnlineController::doneWorking() {
    if (!_online) return;
    // A cancelled job ends the run: the flag, still raised, would refuse every later job.
    if (wasCancelled()) return endRun();
    if (_doingBankListUpdate) {
        // Cleared first, or kickoffDownloads would start the list update again. The accounts
        // follow even if the update failed, as the stored institutes may do.
        _doingBankListUpdate = false;
        return kickoffDownloads();
    }
    finishDownload();
}

void FKGoOnlineController::finishDownload() {
    // An error of the job itself goes before the text that downloadStatement left.
    std::string failure = error() ? *error() : _errorText;
    if (failure.empty() && _statement) {
        try {
            FKStatementProcessor::process(*_accounts[_currentAccountIndex], *_statement, *_currentResults);
        } catch (const std::exception& e) {
            // A statement that cannot be processed fails this account only; the run goes on after
            // the alert.
            failure = e.what();
        }
    }
    _statement.reset();
    if (failure.empty()) {
        // The moved-from results are dropped by processNextAccount, as are those of a failed
        // account.
        _downloadResults.push_back(std::move(*_currentResults));
        return processNextAccount();
    }
    fail(failure);
}

void FKGoOnlineController::processNextAccount() {
    _currentResults.reset();
    startDownloadFrom(_currentAccountIndex + 1);
}

// The summaries come only when something was downloaded; a fresh account's one download is simply
// counted.
void FKGoOnlineController::afterAccounts() {
    bool one = _ending == Ending::oneAccount;
    bool any = std::ranges::any_of(_downloadResults, [](const auto& r) { return r.downloaded() > 0; });
    _delegate.hideProgress();
    // `any` is tested first because the list is empty when no account succeeded, and front() needs
    // an element.
    if (!any || (one && _downloadResults.front().downloaded() == 0))
        _delegate.displayAlert(localized("No new transactions are available at this time."), false,
                               [](bool) {});
    else if (!one)
        _delegate.showMultipleAccountSummary(_downloadResults);
    else if (_downloadResults.front().wasFresh())
        _delegate.displayAlert(
            formatted("{} new transactions were downloaded.", _downloadResults.front().downloaded()), false,
            [](bool) {});
    else
        _delegate.showSingleAccountSummary(_downloadResults.front());
    endRun();
}

void FKGoOnlineController::endRun() {
    // Dropping the token disarms the answers still pending. The results and failures stay until
    // the next run clears them.
    _run.reset();
    _online = false;
    _currentResults.reset();
}

// Cancel while no job runs (an alert or the password up): the run ends there.
void FKGoOnlineController::cancelDone() {
    if (_online) endRun();
}

std::string FKGoOnlineController::downloadingText() const {
    // Past the last account the index equals the size of the list, so there is no name to show.
    if (_currentAccountIndex >= _accounts.size()) return "";
    return formatted("Downloading transactions from account {}.", _accounts[_currentAccountIndex]->name());
}

std::string FKGoOnlineController::workerStartingMessage() const {
    if (wasCancelled()) return localized("Cancelling...");
    if (_doingBankListUpdate) return localized("Updating bank list.");
    return downloadingText();
}

std::string FKGoOnlineController::workerDoneMessage() const {
    return workerStartingMessage();
}
