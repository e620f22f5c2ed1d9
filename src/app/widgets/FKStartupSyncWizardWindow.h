#pragma once

#include <QWidget>

#include <memory>

class FKStartupSyncWizardController;
class QLabel;
class UserDefaults;
namespace Ui {
class SyncWizard;
}

// "Fenmark Setup": the first-run wizard over its controller and its form, SyncWizard.ui. Three pages
// beside the list of steps, the current step bold; the phone's first sync moves it to the last page.
class FKStartupSyncWizardWindow : public QWidget {
    Q_OBJECT
public:
    explicit FKStartupSyncWizardWindow(UserDefaults& defaults, QWidget* parent = nullptr);
    ~FKStartupSyncWizardWindow() override;

    FKStartupSyncWizardController& controller() const { return *_controller; }
    // Centred on the screen, in front.
    void showCentred();
    void syncFinished(const QString& name, bool synced);

signals:
    // Cancel before a good sync: the application ends.
    void cancelled();
    // Finish: the synced user's database is to open.
    void completed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();
    void refresh();

    std::unique_ptr<Ui::SyncWizard> _form;
    std::unique_ptr<FKStartupSyncWizardController> _controller;
    QLabel* _steps[3];
    // The form's name line is a format for the user's name.
    QString _userNameFormat;
    bool _ended = false;
};
