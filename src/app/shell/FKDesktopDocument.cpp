#include "FKDesktopDocument.h"

#include "FKBalanceManager.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDScheduledTransaction.h"
#include "FKDSetting.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKDocumentWindow.h"
#include "FKListWindows.h"
#include "FKLoginReencryption.h"
#include "FKMainWindowModels.h"
#include "FKNotificationBridge.h"
#include "FKPreferencesCenter.h"
#include "FKTransactionEditors.h"
#include "PVIconsWindow.h"
#include "PVPreferencesController.h"
#include "PVPreferencesSheet.h"
#include "UserDefaults.h"
#include "ZuTransaction.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

FKDesktopDocument::FKDesktopDocument(const std::string& path, QObject* parent)
    : QObject(parent), _database(std::make_unique<FKDocumentDatabase>(path)) {
    if (!canMigrate()) return;
    FKRegister& accountRegister = *_database->accountRegister();
    _masterBalances = std::make_unique<FKBalanceManager>(accountRegister, nullptr);
    _accountBalances = std::make_unique<FKBalanceManager>(accountRegister, nullptr);
    _notifications = std::make_unique<FKNotificationBridge>(
        *_database->database(),
        std::vector<std::string>{FKDAccount::kEntityName, FKDCategory::kEntityName, FKDClass::kEntityName,
                                 FKDCurrency::kEntityName, FKDPayee::kEntityName,
                                 FKDScheduledTransaction::kEntityName, FKDSetting::kEntityName,
                                 FKDSplit::kEntityName, FKDTransaction::kEntityName,
                                 FKDTransactionType::kEntityName},
        &accountRegister);
    _models = std::make_unique<FKMainWindowModels>(*_database, *_accountBalances, *_masterBalances);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    _preferences = std::make_unique<FKPreferencesCenter>(defaults);
    _preferences->setBalancesUpdater([&accountRegister] { accountRegister.updateBalances(); });
    _preferencesController = std::make_unique<PVPreferencesController>(
        defaults, [this] { _preferences->updateForPrefs(); },
        QApplication::palette().color(QPalette::AlternateBase).rgba());
}

// Members die before ~QObject deletes the children, which would then outlive the connection.
FKDesktopDocument::~FKDesktopDocument() {
    _editors.reset();
    delete _preferencesSheet;
    _iconWindow.reset();
    _listWindows.reset();
    delete _content;
    _models.reset();
    _notifications.reset();
    _accountBalances.reset();
    _masterBalances.reset();
    _database.reset();
}

bool FKDesktopDocument::canMigrate() const {
    return _database->canMigrate();
}

std::optional<std::string> FKDesktopDocument::migrationError() const {
    const auto& error = _database->migrationError();
    if (!error) return std::nullopt;
    return error->description;
}

bool FKDesktopDocument::foreign() const {
    return _database->foreign();
}

int FKDesktopDocument::schemaVersion() const {
    return _database->schemaVersion();
}

const std::string& FKDesktopDocument::path() const {
    return _database->path();
}

void FKDesktopDocument::setBlowfishContext(Context context, bool updateAccounts) {
    if (context == _blowfishContext) return;
    if (updateAccounts) {
        try {
            ZuTransaction transaction;
            FKLoginReencryption::reencrypt(_blowfishContext.get(), context.get());
            transaction.commit();
        } catch (...) {
            FKDAccount::accounts(); // the accounts in memory as the rollback left the file
            throw;
        }
    }
    _blowfishContext = std::move(context);
}

QWidget* FKDesktopDocument::content() {
    if (!_content) _content = makeContent();
    return _content;
}

// The one place that decides what the document shows.
QWidget* FKDesktopDocument::makeContent() {
    return new FKDocumentWindow(*_models, *_preferences, _preferences->defaults());
}

FKDocumentWindow& FKDesktopDocument::window() {
    return *static_cast<FKDocumentWindow*>(content());
}

void FKDesktopDocument::removeAccount() {
    window().removeAccount();
}

QDialog& FKDesktopDocument::showPreferences() {
    if (!_preferencesSheet)
        _preferencesSheet = new PVPreferencesSheet(window().window(), *_preferencesController);
    _preferencesController->showPanel();
    return *_preferencesSheet;
}

// Parentless, so that it takes typing while a sheet is up.
FKListWindows& FKDesktopDocument::listWindows() {
    if (!_listWindows) _listWindows = std::make_unique<FKListWindows>(*_database);
    return *_listWindows;
}

FKTransactionEditors& FKDesktopDocument::transactionEditors() {
    if (!_editors)
        _editors = std::make_unique<FKTransactionEditors>(
            *_database, *_preferences,
            FKTransactionEditors::Host{
                [this] { return window().window(); }, [this] { return window().selectedAccount(); },
                [this](const FKTransactionEditors::Reloads& reloads) { reload(reloads); }});
    return *_editors;
}

// What an editor changed, read again.
void FKDesktopDocument::reload(const FKTransactionEditors::Reloads& reloads) {
    if (reloads.transactionTypes) _database->updateTransactionTypes();
    if (reloads.classes || reloads.categories) updateClassesAndCategories();
    if (reloads.transactions) updateTransactions();
}

void FKDesktopDocument::showIcons() {
    if (!_iconWindow) _iconWindow = std::make_unique<PVIconsWindow>();
    _iconWindow->showIcons();
}

void FKDesktopDocument::updateTransactions() {
    _models->transactions().updateTransactions();
}

void FKDesktopDocument::updateClassesAndCategories() {
    _database->updateClasses();
    _database->updateCategories();
}

void FKDesktopDocument::selectAccount(const std::shared_ptr<FKDAccount>& account) {
    window().selectAccount(account);
}
