/*
 * Opens the questions and messages of an import over the main window and returns without waiting;
 * answers arrive through the callbacks. The file picker and the alerts are given the guard to hold
 * while they are up.
 */
#include "FKImportDialogs.h"

#include "FKConfirmAlert.h"
#include "FKFilePicker.h"
#include "FKOkAlert.h"
#include "FKSelectAccountController.h"
#include "FKSelectAccountSheet.h"

void FKImportDialogs::chooseFile(FKFileType type, FileChosen chosen) {
    FKFilePicker::open(_mainWindow, type, _defaults, &_guard, std::move(chosen));
}

// The chooser's controller gets the callback directly, so the answer doesn't pass through this
// class.
void FKImportDialogs::chooseAccount(const std::string& proposedName, AccountChosen chosen) {
    _chooser.controller().createOrSelectAccount(proposedName, std::move(chosen));
}

void FKImportDialogs::alert(const std::string& message) {
    FKOkAlert::open(_mainWindow, message, &_guard);
}

void FKImportDialogs::inform(const std::string& message) {
    FKOkAlert::inform(_mainWindow, message, &_guard);
}

void FKImportDialogs::ask(const std::string& message, const std::string& action, const std::string& refusal,
                          std::function<void()> onConfirm) {
    FKConfirmAlert::open(_mainWindow, message, action, std::move(onConfirm), &_guard, refusal);
}
