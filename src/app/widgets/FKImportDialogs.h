#pragma once

#include "FKImportView.h"

class FKSelectAccountSheet;
class FKWorkInProgress;
class QWidget;
class UserDefaults;

// The windows of the imports: Qt's open dialog, the "Choose Account" sheet and the alerts, on the
// main window.
class FKImportDialogs : public FKImportView {
public:
    // None is owned.
    FKImportDialogs(QWidget* mainWindow, FKSelectAccountSheet& chooser, UserDefaults& defaults,
                    FKWorkInProgress& guard)
        : _mainWindow(mainWindow), _chooser(chooser), _defaults(defaults), _guard(guard) {}

    void chooseFile(FKFileType type, FileChosen chosen) override;
    void chooseAccount(const std::string& proposedName, AccountChosen chosen) override;
    void alert(const std::string& message) override;
    void inform(const std::string& message) override;
    void ask(const std::string& message, const std::string& action, const std::string& refusal,
             std::function<void()> onConfirm) override;

private:
    QWidget* _mainWindow;
    FKSelectAccountSheet& _chooser;
    UserDefaults& _defaults;
    FKWorkInProgress& _guard;
};
