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
#include "FKPrintingView.h"
#include "FKRegisterView.h"
#include "PVBudgetPage.h"
#include "PVIconsWindow.h"
#include "PVPreferencesController.h"
#include "PVPreferencesSheet.h"
#include "PVReportPage.h"
#include "UserAction.h"
#include "UserDefaults.h"
#include "ZuTransaction.h"

#include <QApplication>
#include <QPalette>
#include <QTabWidget>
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
    _listWindows.reset();
    _iconWindow.reset();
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
    auto* content = new FKDocumentWindow(*_models, *_preferences, _preferences->defaults());
    addReportTabs(*content);
    // The register shows the names of categories that the categories window renames.
    connect(_notifications.get(), &FKNotificationBridge::recordsChanged, content,
            [content](const QString& entity) {
                if (entity == QLatin1String(FKDCategory::kEntityName))
                    content->transactionsTable()->viewport()->update();
            });
    return content;
}

// The report and budget tabs after the register's; each calculates when it becomes active.
void FKDesktopDocument::addReportTabs(FKDocumentWindow& content) {
    UserDefaults& defaults = _preferences->defaults();
    auto opener = [this] { return _transactionEditorOpener; };
    auto* report = new PVReportPage(defaults, _workInProgress, opener);
    auto* budget = new PVBudgetPage(defaults, _workInProgress, opener);
    QTabWidget* tabs = content.tabs();
    tabs->insertTab(FKDocumentWindow::kReportPanel, report, tr("Reports"));
    tabs->insertTab(FKDocumentWindow::kBudgetPanel, budget, tr("Budget"));
    content.setPrintSource(FKDocumentWindow::kReportPanel, [report] { return report->printingView(); });
    content.setPrintSource(FKDocumentWindow::kBudgetPanel, [budget] { return budget->printingView(); });
    connect(tabs, &QTabWidget::currentChanged, &content, &FKDocumentWindow::setActivePanel);
    connect(&content, &FKDocumentWindow::activePanelChanged, report, [report, budget](int panel) {
        if (panel == FKDocumentWindow::kReportPanel)
            UserAction::run(report, [report] { report->activate(); });
        if (panel == FKDocumentWindow::kBudgetPanel)
            UserAction::run(budget, [budget] { budget->activate(); });
    });
}

FKDocumentWindow& FKDesktopDocument::window() {
    return *static_cast<FKDocumentWindow*>(content());
}

// Before its content is made the document prints nothing.
FKDocumentWindow* FKDesktopDocument::shownWindow() const {
    return static_cast<FKDocumentWindow*>(_content.data());
}

bool FKDesktopDocument::canPrint() const {
    FKDocumentWindow* shown = shownWindow();
    return shown && shown->canPrint();
}

std::unique_ptr<FKPrintingView> FKDesktopDocument::printingView() const {
    FKDocumentWindow* shown = shownWindow();
    return shown ? shown->printingView() : nullptr;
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
    if (!_listWindows) _listWindows = std::make_unique<FKListWindows>(*_database, iconWindow());
    return *_listWindows;
}

PVIconsWindow& FKDesktopDocument::iconWindow() {
    if (!_iconWindow) _iconWindow = std::make_unique<PVIconsWindow>();
    return *_iconWindow;
}

void FKDesktopDocument::showIcons() {
    iconWindow().showIcons();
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
