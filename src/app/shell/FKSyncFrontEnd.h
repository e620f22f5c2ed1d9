#pragma once

#include "FKSyncProgressDialog.h"
#include "FKSyncWindow.h"
#include "SyncFrontEndView.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class FKMessageBar;
class FKStartupSyncWizardWindow;
class FKWorkInProgress;
class QAction;
class QMenu;
class QWidget;
class UserDefaults;

// The sync front end's windows: the progress dialog, the Wi-Fi Sync window (made on first show), the
// notices in the main window's message bar and the first-run wizard. None of them holds the work-in-progress
// guard: a sync must see a sheet or an import as busy, never its own windows.
class FKSyncFrontEnd : public SyncFrontEndView {
public:
    // What the application does for the sync.
    struct Hooks {
        std::function<void()> forgetDocument;
        // The open document's path; empty without one.
        std::function<std::string()> documentPath;
        std::function<void(const std::string& name, const std::string& deviceId, bool askForPassword,
                           const std::shared_ptr<FKBlowfishContext>& context)>
            reopenDocument;
        // The wizard finished: Set Password shows.
        std::function<void()> wizardCompleted;
        std::function<void()> terminate;
        // The user cancelled the sync in the progress dialog.
        std::function<void()> cancelSync;
    };

    // The Wi-Fi Sync item and its separator go at the end of `syncMenu`, hidden until the wizard is done;
    // notices go to `messageBar`.
    FKSyncFrontEnd(FKWorkInProgress& guard, UserDefaults& defaults, QWidget* window, QMenu* syncMenu,
                   FKMessageBar* messageBar, Hooks hooks);
    ~FKSyncFrontEnd() override;
    FKSyncFrontEnd(const FKSyncFrontEnd&) = delete;
    FKSyncFrontEnd& operator=(const FKSyncFrontEnd&) = delete;

    // Wi-Fi Sync…: the address and the modes, once the wizard is done.
    void showSyncPreferenceWindow();
    // The first-run wizard, in front of the window, with the address and `port` a phone can be given; no
    // database opens before its first sync or the user's choice to go on without a phone.
    void showSyncSetupWizard(int port);

    QAction* syncMenuItem() const { return _menuItem; }
    FKSyncWindow* syncWindow() const { return _syncWindow; }
    FKSyncProgressDialog& progressDialog() const { return *_progress; }
    // nullptr before the wizard was shown.
    FKStartupSyncWizardWindow* wizard() const;

    // SyncFrontEndView
    std::optional<int> chosenSyncMode() const override;
    void resetSyncMode(int mode) override;
    void showSyncProgress() override;
    void showSyncStatus(const std::string& text) override;
    void dismissSyncProgress() override;
    void allowNewDevice(const std::string& name, const std::string& deviceId,
                        std::function<void(bool)> answer) override;
    bool documentBusy() const override;
    void syncRefused() override;
    void showNotice(Notice kind, const std::string& text) override;
    bool documentHoldsLock(const std::string& databasePath) const override;
    void forgetDocument() override;
    void reopenDocument(const std::string& name, const std::string& deviceId, bool askForPassword,
                        const std::shared_ptr<FKBlowfishContext>& context) override;
    void wizardSyncFinished(const std::string& name, bool synced) override;

private:
    void setMenuItemShown(bool shown);
    // The wizard is done: the Wi-Fi Sync item shows and the user's database opens (the standalone
    // database for a user without a phone, else the synced user's).
    void wizardFinished(bool standalone);

    FKWorkInProgress& _guard;
    UserDefaults& _defaults;
    QWidget* _window;
    FKMessageBar* _messageBar;
    Hooks _hooks;
    QAction* _separator;
    QAction* _menuItem;
    // Children of the main window, which may go first.
    QPointer<FKSyncProgressDialog> _progress;
    QPointer<FKSyncWindow> _syncWindow;
    QPointer<FKStartupSyncWizardWindow> _wizard;
};
