/*
 * Fetches the accounts of one login in two steps on the worker thread: a refresh of the
 * institute's fields, then a sign-on built from the refreshed fields. The worker fills
 * _newAccounts, and doneWorking moves them into _onlineAccounts after the thread has been joined,
 * so the list the panel reads does not change under it.
 */
#include "FKSelectOnlineAccountController.h"

#include "CGetAccountInfoEventHandler.h"
#include "COfxClient.h"
#include "FKClientUID.h"
#include "FKFidbClient.h"
#include "FKInstituteRefresh.h"
#include "Localized.h"

#include <algorithm>

void FKSelectOnlineAccountController::startTransfer(Request request) {
    // A running job reads _request on its own thread, so the request is replaced only between
    // jobs.
    if (working()) return;
    _request = std::move(request);
    _onlineAccounts.clear();
    _selectedAccount.reset();
    startWorking();
}

void FKSelectOnlineAccountController::choose(size_t row) {
    if (row >= _onlineAccounts.size()) return;
    _selectedAccount = _onlineAccounts[row];
    _selectedAccount->setClientUID(_request.clientUID);
}

// The refresh runs here rather than on the main thread, where it held the interface until both
// servers had answered.
void FKSelectOnlineAccountController::doWork() {
    _newAccounts.clear();
    _errorText.clear();
    FKInstituteRefresh refresh(FKFidbClient::configuredClient(), _request.institute);
    if (!refresh.update(true)) {
        // startWorking has already set success to false, so a failing step just records its text
        // and returns.
        fail(refresh.errorText());
        return;
    }
    if (cancelled()) {
        fail(localized("The download was cancelled."));
        return;
    }
    setSuccess(requestAccounts(refresh.fields()));
}

bool FKSelectOnlineAccountController::requestAccounts(const FKInstituteFields& institute) {
    // The made UID is kept in _request, not in a local, so that choose() hands back the one the
    // bank was sent.
    if (institute.requiresClientUID && _request.clientUID.empty())
        _request.clientUID = getCleintUIDfor(_request.login);
    COfxClient::SignOn signOn = institute.signOn(_request.login, _request.password);
    signOn.clientUidRequired = institute.requiresClientUID;
    signOn.clientUid = _request.clientUID;
    COfxClient client;
    CGetAccountInfoEventHandler handler;
    bool answered = client.GetAccountInfo(signOn, handler);
    // Taken before the outcome is looked at, which keeps the accounts reported ahead of a failure.
    _newAccounts = handler.GetAccounts();
    return answered || fail(client.ErrorText());
}

bool FKSelectOnlineAccountController::fail(std::string text) {
    _errorText = text.empty() ? localized(COfxClient::kDefaultErrorText) : std::move(text);
    return false;
}

void FKSelectOnlineAccountController::doneWorking() {
    _onlineAccounts = std::move(_newAccounts);
    _newAccounts.clear();
    // Stable, so accounts that compare equal keep the order in which they were reported.
    std::stable_sort(
        _onlineAccounts.begin(), _onlineAccounts.end(),
        [](const FKAccountInfo& a, const FKAccountInfo& b) { return a.compareByAccountId(b) < 0; });
}

std::string FKSelectOnlineAccountController::workerStartingMessage() const {
    return localized("Retrieving account list...");
}

std::string FKSelectOnlineAccountController::workerDoneMessage() const {
    // An exception leaves doWork before fail() can run, so _errorText may be empty then.
    if (error()) return *error();
    return success() ? localized("Select account") : _errorText;
}
