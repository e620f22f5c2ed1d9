/*
 * Stands between the sync and the user: it shows the progress dialog, the mode window, the setup
 * wizard and the notices, and passes work on the document or the application to the hooks. The
 * progress dialog is made in the constructor and is also the context of the menu, cancel and
 * wizard connections, so these end when it is destroyed. The other two windows are made on first
 * show. The windows are held by QPointer, and the sync calls that use one test it first.
 */
#include "FKSyncFrontEnd.h"

#include "FKMessageBar.h"
#include "FKStartupSyncWizardWindow.h"
#include "FKSyncProgressDialog.h"
#include "FKSyncWindow.h"
#include "FKUserDirectory.h"
#include "FKWorkInProgress.h"
#include "FKiPhoneSyncController.h"
#include "QtText.h"
#include "SyncIPAddress.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QMenu>

// Members are initialised in the order of their declaration, so the separator enters the menu
// before the item; swapping the two declarations would put it below.
FKSyncFrontEnd::FKSyncFrontEnd(FKWorkInProgress& guard, UserDefaults& defaults, QWidget* window,
                               QMenu* syncMenu, FKMessageBar* messageBar, Hooks hooks)
    : _guard(guard), _defaults(defaults), _window(window), _messageBar(messageBar), _hooks(std::move(hooks)),
      _separator(syncMenu->addSeparator()),
      _menuItem(syncMenu->addAction(QCoreApplication::translate("FKSyncFrontEnd", "Wi-Fi Sync…"))),
      _progress(new FKSyncProgressDialog(window)) {
    _menuItem->setObjectName("showSyncPreferenceWindow");
    QObject::connect(_menuItem, &QAction::triggered, _progress, [this] { showSyncPreferenceWindow(); });
    QObject::connect(_progress, &FKSyncProgressDialog::cancelled, _progress, [this] { _hooks.cancelSync(); });
    setMenuItemShown(_defaults.boolForKey(kFKShowSyncWizardKey));
}

FKSyncFrontEnd::~FKSyncFrontEnd() {
    // If the main window went first, the pointer is already null and the delete does nothing.
    delete _wizard;
}

void FKSyncFrontEnd::setMenuItemShown(bool shown) {
    _separator->setVisible(shown);
    _menuItem->setVisible(shown);
}

void FKSyncFrontEnd::showSyncPreferenceWindow() {
    // Repeats the menu item's condition, because this method is public and can be called while the
    // item is hidden.
    if (!_defaults.boolForKey(kFKShowSyncWizardKey)) return;
    if (!_syncWindow) {
        _syncWindow = new FKSyncWindow(_window);
        // The stored mode goes in before defaultModeChosen is connected, so this first fill cannot
        // write back to the defaults.
        _syncWindow->resetModes(static_cast<int>(_defaults.integerForKey(FKSelectedSyncModeUserDefaultsKey)));
        QObject::connect(_syncWindow, &FKSyncWindow::defaultModeChosen, _syncWindow,
                         [this](int mode) { _defaults.setObject(mode, FKSelectedSyncModeUserDefaultsKey); });
    }
    // Read on each show, not just when the window is made, since the address may have changed in
    // between.
    _syncWindow->showAddress(toQString(SyncIPAddress::currentIPAddress()));
    _syncWindow->bringToFront();
}

void FKSyncFrontEnd::showSyncSetupWizard(int port) {
    if (!_wizard) {
        _wizard = new FKStartupSyncWizardWindow(_defaults, _window);
        QObject::connect(_wizard, &FKStartupSyncWizardWindow::cancelled, _progress,
                         [this] { _hooks.terminate(); });
        QObject::connect(_wizard, &FKStartupSyncWizardWindow::completed, _progress,
                         [this] { wizardFinished(false); });
        QObject::connect(_wizard, &FKStartupSyncWizardWindow::standaloneChosen, _progress,
                         [this] { wizardFinished(true); });
    }
    _wizard->showAddress(toQString(SyncIPAddress::currentIPAddress()), port);
    _wizard->showCentred();
}

FKStartupSyncWizardWindow* FKSyncFrontEnd::wizard() const {
    return _wizard;
}

// Through the password window when the database has a password.
void FKSyncFrontEnd::wizardFinished(bool standalone) {
    setMenuItemShown(true);
    _hooks.wizardCompleted();
    // Both ways ask for the password and pass a null context. Without a phone the device id is
    // empty; otherwise user and device are read from the defaults here, so they must be stored
    // before the wizard emits completed.
    if (standalone)
        _hooks.reopenDocument(FKUserDirectory::kStandaloneUserName, {}, true, nullptr);
    else
        _hooks.reopenDocument(_defaults.stringForKey(kCurrentiPhoneUserKey),
                              _defaults.stringForKey(kCurrentiPhoneDeviceKey), true, nullptr);
}

std::optional<int> FKSyncFrontEnd::chosenSyncMode() const {
    // A negative nextMode() means no choice, just as a missing window does: -1 gives nullopt,
    // while 0 is returned as a mode.
    if (!_syncWindow || _syncWindow->nextMode() < 0) return std::nullopt;
    return _syncWindow->nextMode();
}

void FKSyncFrontEnd::resetSyncMode(int mode) {
    // Without a window there is nothing to reset: a later first show takes its mode from the
    // defaults.
    if (_syncWindow) _syncWindow->resetModes(mode);
}

void FKSyncFrontEnd::showSyncProgress() {
    if (_progress) _progress->start();
}

void FKSyncFrontEnd::showSyncStatus(const std::string& text) {
    if (_progress) _progress->showStatus(toQString(text));
}

void FKSyncFrontEnd::dismissSyncProgress() {
    if (_progress) _progress->hide();
}

void FKSyncFrontEnd::allowNewDevice(const std::string& name, const std::string& deviceId,
                                    std::function<void(bool)> answer) {
    // With the dialog gone nobody can be asked, so the device is refused, and the caller still
    // gets its answer.
    if (!_progress) return answer(false);
    _progress->askAboutDevice(toQString(name), toQString(deviceId), std::move(answer));
}

bool FKSyncFrontEnd::documentBusy() const {
    return _guard.busy();
}

// In the main window's message bar: the notice holds no guard and stands beside the sheet the user is
// asked to finish, not over its fields.
void FKSyncFrontEnd::syncRefused() {
    _messageBar->showMessage(
        "syncRefused", QCoreApplication::translate("FKSyncFrontEnd",
                                                   "A phone tried to sync while a window or an import was "
                                                   "open here. Finish it, then sync again from the phone."));
}

void FKSyncFrontEnd::showNotice(Notice kind, const std::string& text) {
    // Indexed by the value of Notice, so the order must match its enumerators and a new one needs
    // an entry here: value 1 gives "syncPortUnavailable".
    static const char* const kinds[] = {"syncEndedEarly", "syncPortUnavailable", "syncNotPublished"};
    _messageBar->showMessage(kinds[static_cast<int>(kind)], toQString(text));
}

bool FKSyncFrontEnd::documentHoldsLock(const std::string& databasePath) const {
    // documentPath() is empty without an open document, so an empty argument would otherwise match
    // it. Paths are compared as text: two spellings of one file count as different.
    return !databasePath.empty() && _hooks.documentPath() == databasePath;
}

void FKSyncFrontEnd::forgetDocument() {
    _hooks.forgetDocument();
}

void FKSyncFrontEnd::reopenDocument(const std::string& name, const std::string& deviceId, bool askForPassword,
                                    const std::shared_ptr<FKBlowfishContext>& context) {
    _hooks.reopenDocument(name, deviceId, askForPassword, context);
}

void FKSyncFrontEnd::wizardSyncFinished(const std::string& name, bool synced) {
    if (_wizard) _wizard->syncFinished(toQString(name), synced);
}
