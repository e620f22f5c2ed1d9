/*
 * Runs the bank list download as a worker job; its success flag picks the closing message, whose
 * success text a subclass can replace.
 */
#include "FKBankListCommonController.h"

#include "FKFidbClient.h"
#include "Localized.h"

void FKBankListCommonController::doWork() {
    setSuccess(FKFidbClient::configuredClient().updateFiList());
}

std::string FKBankListCommonController::workerDoneMessage() const {
    return success() ? listStoredMessage() : localized("The bank list could not be downloaded.");
}

std::string FKBankListCommonController::listStoredMessage() const {
    return localized("Done");
}
