#pragma once

#include "FKDownloadResults.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FKBlowfishContext;
class FKDAccount;

// The user-interface steps of a go-online run. A step that waits for the user takes a completion,
// which the delegate calls later (a sheet) or at once (the driver); a completion that comes after the
// run has ended does nothing.
class FKGoOnlineProtocol {
public:
    virtual ~FKGoOnlineProtocol() = default;

    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    virtual void updateProgressForAccount(const std::string& statusText) = 0;
    virtual void showMultipleAccountSummary(const std::vector<FKDownloadResults>& results) = 0;
    virtual void showSingleAccountSummary(const FKDownloadResults& results) = 0;
    // The online setup of the selected account.
    virtual void setupForOnline(const std::shared_ptr<FKDAccount>& account) = 0;
    // `done` gets true for OK.
    virtual void displayAlert(const std::string& text, bool withCancel, std::function<void(bool)> done) = 0;
    // `done` gets the password, "" when the user gave none.
    virtual void askForOnlinePassword(const std::string& accountName,
                                      std::function<void(const std::string&)> done) = 0;
    // The document's password context; nullptr without a database password.
    virtual const FKBlowfishContext* blowfishContext() const = 0;
};
