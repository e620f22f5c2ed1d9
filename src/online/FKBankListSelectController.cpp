/*
 * Lists the stored banks at once, so there is a choice while the download runs, and reloads them
 * when it ends.
 */
#include "FKBankListSelectController.h"

#include "FKDFinancialInstitute.h"
#include "FKDNameComparison.h"
#include "Localized.h"

#include <algorithm>

void FKBankListSelectController::begin() {
    _selectedBank.reset();
    updateBanks();
    startDownload();
}

void FKBankListSelectController::doneWorking() {
    updateBanks();
}

std::string FKBankListSelectController::listStoredMessage() const {
    return localized("Select bank");
}

void FKBankListSelectController::updateBanks() {
    _banks = FKDFinancialInstitute::financialInstitutes();
    // Stable, so banks whose names compare equal keep the order they were read in.
    std::stable_sort(_banks.begin(), _banks.end(),
                     [](const Bank& a, const Bank& b) { return FKDCompareNames(a->name(), b->name()) < 0; });
}
