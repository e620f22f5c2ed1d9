#include "FKDesktopDocument.h"

#include "FKBalanceManager.h"
#include "FKBankListDownloadSheet.h"
#include "FKBundle.h"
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
#include "FKOnlineSetupController.h"
#include "FKOnlineSetupSheet.h"
#include "FKPreferencesCenter.h"
#include "PVIconsWindow.h"
#include "PVPreferencesController.h"
#include "PVPreferencesSheet.h"
#include "PropertyList.h"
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
    delete _preferencesSheet;
    delete _onlineSetupSheet;
    delete _bankListDownloadSheet;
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

std::vector<std::string> FKDesktopDocument::accountTypeNames() {
    std::vector<std::string> names;
    std::optional<std::string> path = FKBundle::pathForResource("account_types", "plist");
    std::optional<Value> list = path ? PropertyList::readFile(*path) : std::nullopt;
    if (list && list->array())
        for (const Value& name : *list->array())
            names.push_back(name.stringValue());
    return names;
}

FKOnlineSetupSheet& FKDesktopDocument::onlineSetupSheet() {
    if (!_onlineSetupSheet)
        _onlineSetupSheet = new FKOnlineSetupSheet(window().window(), _blowfishContext, accountTypeNames());
    return *_onlineSetupSheet;
}

FKBankListDownloadSheet& FKDesktopDocument::bankListDownloadSheet() {
    if (!_bankListDownloadSheet) _bankListDownloadSheet = new FKBankListDownloadSheet(window().window());
    return *_bankListDownloadSheet;
}

void FKDesktopDocument::showOnlineSetupForCurrentAccount() {
    std::shared_ptr<FKDAccount> account = window().selectedAccount();
    if (!account) return;
    FKOnlineSetupSheet& sheet = onlineSetupSheet();
    sheet.setAccount(account);
    sheet.controller().showPanel();
}

void FKDesktopDocument::downloadBankList() {
    bankListDownloadSheet().startDownload(nullptr);
}
