#pragma once

#include "FKStartupSyncWizardController.h"

#include <QWidget>

#include <memory>

class QLabel;
class UserDefaults;
namespace Ui {
class SyncWizard;
}

// "Fenmark Setup": the first-run wizard over its controller and its form, SyncWizard.ui. Three pages
// beside the list of steps, the current step bold; the phone's first sync moves it to the last page.
// A dialog of the main window, so that it stays in front of it.
class FKStartupSyncWizardWindow : public QWidget {
    Q_OBJECT
public:
    FKStartupSyncWizardWindow(UserDefaults& defaults, QWidget* mainWindow);
    ~FKStartupSyncWizardWindow() override;

    FKStartupSyncWizardController& controller() const { return *_controller; }
    // Centred on the main window, in front.
    void showCentred();
    // Where a phone that does not find the desktop by itself can reach it.
    void showAddress(const QString& address, int port);
    void syncFinished(const QString& name, bool synced);

signals:
    // Cancel before a good sync: the application ends.
    void cancelled();
    // Finish: the synced user's database is to open.
    void completed();
    // "Use without a phone": the standalone database is to open.
    void standaloneChosen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Once only: hides the window and tells how the user ended it.
    void end(FKStartupSyncWizardController::End (FKStartupSyncWizardController::*choice)());
    void refresh();

    std::unique_ptr<Ui::SyncWizard> _form;
    std::unique_ptr<FKStartupSyncWizardController> _controller;
    QLabel* _steps[3];
    // The form's name line is a format for the user's name.
    QString _userNameFormat;
    bool _ended = false;
};
