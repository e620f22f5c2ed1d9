#include "FKImportDialogs.h"

#include "FKFilePicker.h"
#include "FKOkAlert.h"
#include "FKSelectAccountController.h"
#include "FKSelectAccountSheet.h"

void FKImportDialogs::chooseFile(FKFileType type, FileChosen chosen) {
    FKFilePicker::open(_mainWindow, type, &_guard, std::move(chosen));
}

void FKImportDialogs::chooseAccount(const std::string& proposedName, AccountChosen chosen) {
    _chooser.controller().createOrSelectAccount(proposedName, std::move(chosen));
}

void FKImportDialogs::alert(const std::string& message) {
    FKOkAlert::open(_mainWindow, message, &_guard);
}
