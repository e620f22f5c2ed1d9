#include "FKStartupSyncWizardController.h"

#include "FKiPhoneSyncController.h"
#include "Localized.h"
#include "UserDefaults.h"

void FKStartupSyncWizardController::goNext() {
    if (nextEnabled()) ++_page;
}

void FKStartupSyncWizardController::goBack() {
    if (backEnabled()) --_page;
}

// The key is set at once: a sync that went through makes the wizard done even if the window is closed.
void FKStartupSyncWizardController::syncFinished(const std::string& name, bool synced) {
    if (_completed) return;
    if (!synced) {
        _failure = localized("The phone could not be synchronised. Sync again from the phone.");
        return;
    }
    _failure.clear();
    _completed = true;
    _userName = name;
    _page = 3;
    _defaults.setObject(true, kFKShowSyncWizardKey);
}

FKStartupSyncWizardController::End FKStartupSyncWizardController::finish() {
    if (!_completed) return End::Terminate;
    _defaults.setObject(true, kFKShowSyncWizardKey);
    return End::OpenDatabase;
}

// The phone can still sync later, from the Sync menu that the finished wizard shows.
FKStartupSyncWizardController::End FKStartupSyncWizardController::useWithoutPhone() {
    if (_completed) return finish();
    _defaults.setObject(true, kFKShowSyncWizardKey);
    return End::OpenStandalone;
}
