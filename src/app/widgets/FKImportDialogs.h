#pragma once

#include "FKImportView.h"

class FKSelectAccountSheet;
class FKWorkInProgress;
class QWidget;

// The windows of the imports: Qt's open dialog, the "Choose Account" sheet and the alerts, on the
// main window.
class FKImportDialogs : public FKImportView {
public:
    // None is owned.
    FKImportDialogs(QWidget* mainWindow, FKSelectAccountSheet& chooser, FKWorkInProgress& guard)
        : _mainWindow(mainWindow), _chooser(chooser), _guard(guard) {}

    void chooseFile(FKFileType type, FileChosen chosen) override;
    void chooseAccount(const std::string& proposedName, AccountChosen chosen) override;
    void alert(const std::string& message) override;

private:
    QWidget* _mainWindow;
    FKSelectAccountSheet& _chooser;
    FKWorkInProgress& _guard;
};
