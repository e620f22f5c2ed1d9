#pragma once

#include <QWidget>

#include <memory>

class FKStartupSyncWizardController;
class QLabel;
class QPushButton;
class QStackedWidget;
class UserDefaults;

// "Fenmark Setup": the first-run wizard over its controller. Three pages beside the list of steps, the
// current step bold; the phone's first sync moves it to the last page.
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
    QWidget* makePage(const QString& heading, const QString& text, QLabel* extra = nullptr);
    void finish();
    void refresh();

    std::unique_ptr<FKStartupSyncWizardController> _controller;
    QStackedWidget* _pages;
    QLabel* _steps[3];
    QLabel* _userName;
    QString _userNameFormat;
    QLabel* _failure;
    QPushButton* _back;
    QPushButton* _next;
    QPushButton* _cancel;
    bool _ended = false;
};
