/*
 * Ties one open database to what the main window shows of it. The constructor opens the file and,
 * when it could migrate, builds the balances, change notifications, models and preferences on it;
 * content() later makes the tabs. A command such as adjustEndingBalance() takes the selected
 * account from window() and hands it to a controller, which an accessor makes with its sheet when
 * first asked. Sheets are held in QPointers because the parent window may delete them, controllers
 * in unique_ptrs. Changes come back through recordsChanged, reload() and updateTransactions().
 * deleteViews() must run before the connection closes.
 */
#include "FKDesktopDocument.h"

#include "FKBalanceManager.h"
#include "FKBankListDownloadSheet.h"
#include "FKBundle.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDRecordArena.h"
#include "FKDScheduledTransaction.h"
#include "FKDSetting.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDialogGuard.h"
#include "FKDocumentDatabase.h"
#include "FKDocumentWindow.h"
#include "FKExportController.h"
#include "FKExportSheet.h"
#include "FKGoOnlineController.h"
#include "FKGoOnlineSheet.h"
#include "FKImportActions.h"
#include "FKImportDialogs.h"
#include "FKListWindows.h"
#include "FKLoginReencryption.h"
#include "FKMainWindowModels.h"
#include "FKNotificationBridge.h"
#include "FKOnlineSetupController.h"
#include "FKOnlineSetupSheet.h"
#include "FKPreferencesCenter.h"
#include "FKPrintingView.h"
#include "FKRegisterColumns.h"
#include "FKRegisterView.h"
#include "FKReviewTransactionsController.h"
#include "FKReviewTransactionsSheet.h"
#include "FKScheduledTransactionsController.h"
#include "FKScheduledTransactionsWindow.h"
#include "FKSelectAccountSheet.h"
#include "FKTransactionEditors.h"
#include "FKUpcomingList.h"
#include "FKUpcomingTransactionsController.h"
#include "FKUpcomingTransactionsSheet.h"
#include "PVAccountInfoController.h"
#include "PVAccountInfoSheet.h"
#include "PVAdjustBalanceController.h"
#include "PVAdjustBalanceSheet.h"
#include "PVBudgetPage.h"
#include "PVEditTransactionsController.h"
#include "PVIconsWindow.h"
#include "PVPreferencesController.h"
#include "PVPreferencesSheet.h"
#include "PVPurgeTransactionsController.h"
#include "PVPurgeTransactionsSheet.h"
#include "PVReconciliationPage.h"
#include "PVReportPage.h"
#include "PVShowColumnsController.h"
#include "PVShowColumnsSheet.h"
#include "RVGeneralTableView.h"
#include "UserAction.h"
#include "UserDefaults.h"
#include "ZuTransaction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

namespace {
// The bundle's account types, by type index; none when the list is missing.
std::vector<std::string> accountTypes() {
    return FKBundle::stringList("account_types");
}

// A controller that holds its sheet by reference goes with the sheet, which its parent window may
// delete before the document does; the next use makes both anew.
template <class Controller>
void goesWith(QDialog* sheet, QObject* context, std::unique_ptr<Controller>& controller) {
    // The lambda refers to the owner's member itself, so that member must live as long as
    // `context`; the callers pass the document for both. QObject emits destroyed from its own
    // destructor, when the sheet's derived parts are already gone, so a controller's destructor
    // must not call its sheet.
    QObject::connect(sheet, &QObject::destroyed, context, [&controller] { controller.reset(); });
}
} // namespace

FKDesktopDocument::FKDesktopDocument(const std::string& path, QObject* parent)
    : QObject(parent), _database(std::make_unique<FKDocumentDatabase>(path)) {
    // Leaves with only _database set. The models, preferences and the rest stay null, so content()
    // and the commands must not be used then; the destructor still works, as deleting or resetting
    // null does nothing.
    if (!canMigrate()) return;
    FKRegister& accountRegister = *_database->accountRegister();
    // Both managers work on the same register. _models is handed both, so they are made before it
    // and deleteViews() resets them after it.
    _masterBalances = std::make_unique<FKBalanceManager>(accountRegister, nullptr);
    _accountBalances = std::make_unique<FKBalanceManager>(accountRegister, nullptr);
    // The listeners connected later compare the name in recordsChanged with these same constants:
    // the category's repaints the register, the transaction's refreshes the reconciliation tab.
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
    // The callback refers to the database's register, so it may run only while the database is
    // open.
    _preferences->setBalancesUpdater([&accountRegister] { accountRegister.updateBalances(); });
    _preferencesController = std::make_unique<PVPreferencesController>(
        defaults, [this] { _preferences->updateForPrefs(); },
        QApplication::palette().color(QPalette::AlternateBase).rgba());
    // The open read every row through SQLite's cache; what the cache held, and the records' room not
    // filled yet, go back to the system instead of staying resident for the session.
    _database->database()->releaseCachedPages();
    FKDRecordArena::releaseUnusedPages();
    // Comes after the two releases, so that whatever they gave back to the heap is included. The 0
    // asks glibc to keep no spare room at the top of the heap.
    malloc_trim(0);
}

// Members die before ~QObject deletes the children, which would then outlive the connection.
FKDesktopDocument::~FKDesktopDocument() {
    // After closeForExit() this runs a second time and finds nothing to do: reset() left the
    // unique_ptrs null, and a QPointer becomes null when its object is deleted.
    deleteViews();
    _database.reset();
}

void FKDesktopDocument::closeForExit() {
    deleteViews();
    // The _database object itself stays; the destructor resets it later.
    _database->closeDatabaseForExit();
}

// Everything that shows or watches the records, before the connection goes.
void FKDesktopDocument::deleteViews() {
    _editors.reset();
    // The sheet was built on the controller, so it goes first. The scheduled window and its
    // controller below follow the same order.
    delete _upcomingSheet;
    _upcomingController.reset();
    _scheduledWindow.reset();
    _scheduledController.reset();
    delete _preferencesSheet;
    delete _chooserSheet;
    delete _exportSheet;
    // The actions were built on the dialogs, so they go before them.
    _importActions.reset();
    _importDialogs.reset();
    delete _onlineSetupSheet;
    delete _bankListDownloadSheet;
    // The go-online sheet's summaries lead to the review: it goes first.
    delete _goOnlineSheet;
    delete _reviewTransactionsSheet;
    // Deleting one of these sheets emits destroyed, and the connection made by goesWith() resets
    // its controller at once. The four resets after the loop then find null.
    for (QDialog* sheet : std::initializer_list<QDialog*>{_accountInfoSheet, _adjustBalanceSheet,
                                                          _purgeTransactionsSheet, _showColumnsSheet})
        delete sheet;
    _accountInfoController.reset();
    _adjustBalanceController.reset();
    _purgeTransactionsController.reset();
    _showColumnsController.reset();
    // The list windows were given the icon window, so they go before it.
    _listWindows.reset();
    _iconWindow.reset();
    // The content was built on _models, and its tabs listen to _notifications, so it goes before
    // both. If the main window has already deleted it, the QPointer is null and this does nothing.
    delete _content;
    _models.reset();
    _notifications.reset();
    _accountBalances.reset();
    _masterBalances.reset();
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
    // Compares the pointers, not the keys: two contexts made separately from one password count as
    // different, and the logins are then stored again.
    if (context == _blowfishContext) return;
    if (updateAccounts) {
        try {
            // Declared inside the try block so that it is destroyed, and an uncommitted
            // transaction rolled back, before the catch block reads the accounts again.
            ZuTransaction transaction;
            FKLoginReencryption::reencrypt(_blowfishContext.get(), context.get());
            transaction.commit();
        } catch (...) {
            FKDAccount::accounts(); // the accounts in memory as the rollback left the file
            throw;
        }
    }
    // Not reached when the new encryption failed: the old context then stays, and still fits the
    // logins that the rollback kept in the file.
    _blowfishContext = std::move(context);
}

QWidget* FKDesktopDocument::content() {
    // The pointer is null again if something else deleted the widget, and the next call then makes
    // a new one.
    if (!_content) _content = makeContent();
    return _content;
}

// The one place that decides what the document shows.
QWidget* FKDesktopDocument::makeContent() {
    auto* content = new FKDocumentWindow(*_models, *_preferences, _preferences->defaults());
    addReportTabs(*content);
    addReconciliationTab(*content);
    // The register shows the names of categories that the categories window renames.
    connect(_notifications.get(), &FKNotificationBridge::recordsChanged, content,
            [content](const QString& entity) {
                if (entity == QLatin1String(FKDCategory::kEntityName))
                    content->transactionsTable()->viewport()->update();
            });
    content->setWorkInProgress(_guard);
    // _content is assigned only after this method returns, so nothing here may call window(): that
    // would start makeContent() a second time. The editors therefore get the window through
    // callbacks, not as a pointer.
    content->editTransactions().setTransactionEditorOpener(&transactionEditors());
    connect(content->accountsTable(), &QAbstractItemView::doubleClicked, this,
            [this, content] { UserAction::run(content, [this] { showAccountInfo(); }); });
    return content;
}

// The report and budget tabs after the register's; each calculates when it becomes active.
void FKDesktopDocument::addReportTabs(FKDocumentWindow& content) {
    UserDefaults& defaults = _preferences->defaults();
    // A function instead of the opener itself, which makeContent() sets only after the tabs are
    // added; calling transactionEditorOpener() right here would also enter makeContent() again.
    // Asking at the time of use lets a later setTransactionEditorOpener() take effect.
    auto opener = [this] { return transactionEditorOpener(); };
    auto* report = new PVReportPage(defaults, _guard, opener);
    auto* budget = new PVBudgetPage(defaults, _guard, opener);
    report->setPreferences(_preferences.get());
    budget->setPreferences(_preferences.get());
    QTabWidget* tabs = content.tabs();
    tabs->insertTab(FKDocumentWindow::kReportPanel, report, tr("Reports"));
    tabs->insertTab(FKDocumentWindow::kBudgetPanel, budget, tr("Budget"));
    // The tab widget now owns both pages, so the plain pointers in these callbacks stay good as
    // long as the content does.
    content.setPrintSource(FKDocumentWindow::kReportPanel, [report] { return report->printingView(); });
    content.setPrintSource(FKDocumentWindow::kBudgetPanel, [budget] { return budget->printingView(); });
    // A tab's index serves as its panel number, so the new index goes straight to
    // setActivePanel(). The activePanelChanged signal then activates the report or budget page.
    connect(tabs, &QTabWidget::currentChanged, &content, &FKDocumentWindow::setActivePanel);
    connect(&content, &FKDocumentWindow::activePanelChanged, report, [report, budget](int panel) {
        if (panel == FKDocumentWindow::kReportPanel)
            UserAction::run(report, [report] { report->activate(); });
        if (panel == FKDocumentWindow::kBudgetPanel)
            UserAction::run(budget, [budget] { budget->activate(); });
    });
}

// The reconciliation tab last: choosing it asks for the selected account's statement, and without an
// account the window stays on the tab it showed. Its list follows every change of transactions.
void FKDesktopDocument::addReconciliationTab(FKDocumentWindow& content) {
    auto* page = new PVReconciliationPage(*_database, _preferences.get(), _guard,
                                          [this] { return transactionEditorOpener(); });
    _reconciliationPage = page;
    content.tabs()->insertTab(FKDocumentWindow::kReconciliationPanel, page, tr("Reconcile"));
    content.setPrintSource(FKDocumentWindow::kReconciliationPanel, [page] { return page->printingView(); });
    // The page lives inside `content`, so the reference kept here does not outlast its window.
    page->setPanelSwitcher([&content](int panel) { content.setActivePanel(panel); });
    connect(&content, &FKDocumentWindow::activePanelChanged, page, [page, &content](int panel) {
        if (panel != FKDocumentWindow::kReconciliationPanel) return;
        // Read before begin(), because the page can switch panels itself through the switcher
        // above, which could change the answer.
        int previous = content.previousPanel();
        // The action captures locals by reference, so it has to run before UserAction::run()
        // returns.
        UserAction::run(page, [&] {
            // The switch back does not end up here again: the panel is then the earlier one, and
            // the first check of this handler turns it away. A report or budget page returned to
            // this way is activated once more.
            if (!page->begin(previous, content.selectedAccount())) content.setActivePanel(previous);
        });
    });
    connect(_notifications.get(), &FKNotificationBridge::recordsChanged, page,
            [page, &content](const QString& entity) {
                // While another tab is shown the page is left alone, since choosing its tab goes
                // through begin() anyway.
                if (entity == QLatin1String(FKDTransaction::kEntityName) &&
                    content.activePanel() == FKDocumentWindow::kReconciliationPanel)
                    page->refresh();
            });
}

PVReconciliationPage* FKDesktopDocument::reconciliationPage() const {
    return _reconciliationPage;
}

// For commands, which may come before the content exists: this makes it, and so needs a document
// that could migrate. The cast is right because _content is set in content() alone, from
// makeContent(), which returns an FKDocumentWindow.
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
    // The second window() is QWidget's: the top-level widget that holds the content at this
    // moment. The content must already sit in the main window, or the sheet gets the content
    // itself as its parent. The controller exists since the constructor, so a sheet that was
    // deleted is simply made again on it.
    if (!_preferencesSheet)
        _preferencesSheet = new PVPreferencesSheet(window().window(), *_preferencesController);
    _preferencesController->showPanel();
    return *_preferencesSheet;
}

// Parentless, so that it takes typing while a sheet is up.
FKListWindows& FKDesktopDocument::listWindows() {
    if (!_listWindows)
        _listWindows = std::make_unique<FKListWindows>(*_database, iconWindow(), _preferences.get());
    return *_listWindows;
}

FKTransactionEditors& FKDesktopDocument::transactionEditors() {
    // The callbacks look up the window and the selected account whenever the editors ask, and
    // reload() receives what an editor changed. _guard is copied here, so a guard set later does
    // not reach editors already made.
    if (!_editors)
        _editors = std::make_unique<FKTransactionEditors>(
            *_database, *_preferences,
            FKTransactionEditors::Host{
                [this] { return window().window(); }, [this] { return window().selectedAccount(); },
                [this](const FKTransactionEditors::Reloads& reloads) { reload(reloads); }, _guard});
    return *_editors;
}

void FKDesktopDocument::transfer() {
    transactionEditors().transfer();
}

void FKDesktopDocument::calculateCurrency() {
    transactionEditors().calculateCurrency();
}

// What an editor changed, read again.
void FKDesktopDocument::reload(const FKTransactionEditors::Reloads& reloads) {
    // Types, classes and categories are read before the transactions that refer to them, so that
    // the register is rebuilt from current lists.
    if (reloads.transactionTypes) _database->updateTransactionTypes();
    if (reloads.classes || reloads.categories) updateClassesAndCategories();
    if (reloads.transactions) updateTransactions();
    // Comes last, because a transaction just made is in the table only after updateTransactions().
    if (reloads.select) window().transactionsTable()->selectIdentifiers({reloads.select->identifier()});
}

PVIconsWindow& FKDesktopDocument::iconWindow() {
    if (!_iconWindow) {
        _iconWindow = std::make_unique<PVIconsWindow>();
        connect(_iconWindow.get(), &PVIconsWindow::iconChosen, this, &FKDesktopDocument::setIcon);
    }
    return *_iconWindow;
}

void FKDesktopDocument::showIcons() {
    iconWindow().showIcons();
}

void FKDesktopDocument::setIcon(int index) {
    // The list windows use the icon window too, so an icon chosen while the account sheet is
    // hidden is ignored here. The controller needs no check: it is made right after the sheet, and
    // goesWith() drops it when the sheet goes.
    if (_accountInfoSheet && _accountInfoSheet->isVisible()) _accountInfoController->setIcon(index);
}

PVAccountInfoController& FKDesktopDocument::accountInfoController() {
    // Sheet and controller refer to each other: the controller is built on the sheet, and only
    // then can the sheet get it as its delegate. goesWith() clears the controller when the sheet
    // is deleted, so this one test covers both. The adjust, purge and columns accessors work the
    // same way.
    if (!_accountInfoController) {
        _accountInfoSheet =
            new PVAccountInfoSheet(window().window(), accountTypes(), _preferences.get(), _guard);
        _accountInfoController = std::make_unique<PVAccountInfoController>(
            *_accountInfoSheet,
            [this](const std::shared_ptr<FKDAccount>& made) { window().selectAccount(made); });
        _accountInfoSheet->setDelegate(_accountInfoController.get());
        goesWith(_accountInfoSheet, this, _accountInfoController);
        connect(_accountInfoSheet, &PVAccountInfoSheet::iconWindowWanted, this,
                &FKDesktopDocument::showIcons);
        connect(_accountInfoSheet, &PVAccountInfoSheet::onlineSetupWanted, this,
                [this] { UserAction::run(_accountInfoSheet, [this] { showOnlineSetupPanel(); }); });
    }
    return *_accountInfoController;
}

void FKDesktopDocument::showAccountSheet(const std::shared_ptr<FKDAccount>& account) {
    PVAccountInfoController& controller = accountInfoController();
    controller.setAccount(account);
    controller.showPanel();
}

void FKDesktopDocument::newAccount() {
    // A null account opens the sheet for a new one; the account made comes back through the
    // callback in accountInfoController(), which selects it.
    showAccountSheet(nullptr);
}

// An online account's sheet shows its bank's name, so a missing bank record needs the bank list first.
void FKDesktopDocument::showAccountInfo() {
    auto account = window().selectedAccount();
    if (!account) return;
    if (!account->online() || account->financialInstitute()) return showAccountSheet(account);
    // Set before the download, so that the sheet shows this account even if the selection changes
    // meanwhile. The callback asks for the controller again, because a reference kept until then
    // would dangle if the sheet had been deleted.
    accountInfoController().setAccount(account);
    bankListDownloadSheet().startDownload([this] { accountInfoController().showPanel(); });
}

// The setup replaces the information sheet, which comes back with fresh bank fields when it ends.
void FKDesktopDocument::showOnlineSetupPanel() {
    const auto& account = accountInfoController().currentAccount();
    if (!account) return;
    FKOnlineSetupSheet& setup = onlineSetupSheet();
    setup.setAccount(account);
    // The member can be used directly, as accountInfoController() above has made it.
    setup.controller().switchFrom(*_accountInfoController);
}

void FKDesktopDocument::updateTransactions() {
    // The page is tested first, so that before the content exists window() is not called and no
    // content is made just to refresh it. The models are there from the constructor on.
    if (_reconciliationPage && window().activePanel() == FKDocumentWindow::kReconciliationPanel)
        _reconciliationPage->refresh();
    _models->transactions().updateTransactions();
}

void FKDesktopDocument::updateClassesAndCategories() {
    _database->updateClasses();
    _database->updateCategories();
    // Told only after both lists are read again. List windows that do not exist yet are not made
    // for this.
    if (_listWindows) _listWindows->categoriesChanged();
}

void FKDesktopDocument::selectAccount(const std::shared_ptr<FKDAccount>& account) {
    window().selectAccount(account);
}

void FKDesktopDocument::importFile(FKFileType type) {
    // The three are made together, each built on the one before: chooser, dialogs, actions;
    // testing the last covers all. Dialogs and actions take the guard by reference, so
    // setWorkInProgress() must have set one before the first import.
    if (!_importActions) {
        QWidget* mainWindow = window().window();
        _chooserSheet = new FKSelectAccountSheet(mainWindow, [this] { return window().selectedAccount(); });
        _importDialogs = std::make_unique<FKImportDialogs>(mainWindow, *_chooserSheet,
                                                           UserDefaults::standardUserDefaults(), *_guard);
        _importActions = std::make_unique<FKImportActions>(*this, *_importDialogs, *_guard,
                                                           UserDefaults::standardUserDefaults());
    }
    switch (type) {
    case FKFileType::Qif:
        _importActions->importQif();
        break;
    case FKFileType::Csv:
        _importActions->importCsv();
        break;
    case FKFileType::Ofx:
        _importActions->importOfx();
        break;
    }
}

void FKDesktopDocument::exportFile(FKFileType type) {
    if (!_exportSheet) {
        // Functions, not values: the sheet is made once, and each export has to read the account
        // and transactions selected at that time. As with the import, a guard must be set before
        // the first use.
        FKExportSheet::MainWindow reads{[this] { return window().selectedAccount(); },
                                        [this] { return window().selectedTransactions(); }};
        _exportSheet = new FKExportSheet(window().window(), std::move(reads),
                                         UserDefaults::standardUserDefaults(), *_guard);
    }
    // The else branch means QIF alone: exportQif() and exportCsv() are the only callers, so Ofx
    // does not arrive here.
    if (type == FKFileType::Csv)
        _exportSheet->controller().exportCsv();
    else
        _exportSheet->controller().exportQif();
}

FKSelectAccountSheet* FKDesktopDocument::chooserSheet() const {
    return _chooserSheet;
}

FKExportSheet* FKDesktopDocument::exportSheet() const {
    return _exportSheet;
}

FKOnlineSetupSheet& FKDesktopDocument::onlineSetupSheet() {
    if (!_onlineSetupSheet)
        _onlineSetupSheet =
            new FKOnlineSetupSheet(window().window(), _blowfishContext, accountTypes(), _guard);
    return *_onlineSetupSheet;
}

FKBankListDownloadSheet& FKDesktopDocument::bankListDownloadSheet() {
    if (!_bankListDownloadSheet)
        _bankListDownloadSheet = new FKBankListDownloadSheet(window().window(), _guard);
    return *_bankListDownloadSheet;
}

void FKDesktopDocument::showOnlineSetupForCurrentAccount() {
    std::shared_ptr<FKDAccount> account = window().selectedAccount();
    if (!account) return;
    // showOnlineSetupPanel() takes its account from the information controller, so it is set there
    // first, although the information sheet has not been shown.
    accountInfoController().setAccount(account);
    showOnlineSetupPanel();
}

// The selected account's information follows the download.
void FKDesktopDocument::downloadBankList() {
    std::shared_ptr<FKDAccount> account = window().selectedAccount();
    if (account) accountInfoController().setAccount(account);
    // Without a selection the list is downloaded and no sheet follows. `account` is captured by
    // value, which keeps it alive and ties the end of the download to what was selected at its
    // start.
    bankListDownloadSheet().startDownload([this, account] {
        if (account) accountInfoController().showPanel();
    });
}

FKGoOnlineSheet& FKDesktopDocument::goOnlineSheet() {
    if (!_goOnlineSheet)
        _goOnlineSheet = new FKGoOnlineSheet(
            window().window(), _blowfishContext, reviewTransactionsSheet().controller(),
            [this] { showOnlineSetupForCurrentAccount(); }, _guard);
    return *_goOnlineSheet;
}

FKReviewTransactionsSheet& FKDesktopDocument::reviewTransactionsSheet() {
    if (!_reviewTransactionsSheet) {
        _reviewTransactionsSheet = new FKReviewTransactionsSheet(window().window(), _guard);
        // The review gets the document's own editors for good; setTransactionEditorOpener()
        // changes the opener of the register and of the pages that ask for it, not this one.
        _reviewTransactionsSheet->controller().setTransactionEditorOpener(&transactionEditors());
    }
    return *_reviewTransactionsSheet;
}

void FKDesktopDocument::goOnlineAll() {
    goOnlineSheet().controller().goOnlineAll();
}

void FKDesktopDocument::goOnlineActive() {
    if (auto account = window().selectedAccount()) goOnlineSheet().controller().goOnlineFor(account);
}

void FKDesktopDocument::reviewActive() {
    // Passes on a null account when nothing is selected, and leaves that case to reviewAccount().
    reviewTransactionsSheet().controller().reviewAccount(window().selectedAccount());
}

void FKDesktopDocument::adjustEndingBalance() {
    auto account = window().selectedAccount();
    if (!account) return;
    PVAdjustBalanceController& controller = adjustBalanceController();
    controller.setAccount(account);
    controller.showPanel();
}

PVAdjustBalanceController& FKDesktopDocument::adjustBalanceController() {
    if (!_adjustBalanceController) {
        _adjustBalanceSheet = new PVAdjustBalanceSheet(window().window(), _preferences.get(), _guard);
        _adjustBalanceController = std::make_unique<PVAdjustBalanceController>(*_adjustBalanceSheet);
        _adjustBalanceSheet->setDelegate(_adjustBalanceController.get());
        goesWith(_adjustBalanceSheet, this, _adjustBalanceController);
        // The lambda reads the member when the signal comes, so it uses the controller that exists
        // then.
        connect(_adjustBalanceSheet, &PVAdjustBalanceSheet::balanceTypeChanged, this,
                [this] { _adjustBalanceController->setBalanceType(); });
    }
    return *_adjustBalanceController;
}

PVEditTransactionsController& FKDesktopDocument::editTransactionsController() {
    return window().editTransactions();
}

void FKDesktopDocument::newTransaction() {
    editTransactionsController().add();
}

void FKDesktopDocument::editTransaction() {
    editTransactionsController().edit();
}

void FKDesktopDocument::deleteTransaction() {
    editTransactionsController().remove();
}

void FKDesktopDocument::setTransactionEditorOpener(FKTransactionEditorOpener* opener) {
    // Works before content() was called too: window() first makes the content with the document's
    // own editors as opener, and this call then replaces them.
    editTransactionsController().setTransactionEditorOpener(opener);
}

FKTransactionEditorOpener* FKDesktopDocument::transactionEditorOpener() {
    return editTransactionsController().transactionEditorOpener();
}

// Not const, unlike canPrint(), because window() makes the content when there is none.
bool FKDesktopDocument::hasSelectedAccount() {
    return window().selectedAccount() != nullptr;
}

bool FKDesktopDocument::hasSelectedTransaction() {
    return !window().transactionsTable()->selectedIdentifiers().isEmpty();
}

void FKDesktopDocument::purgeTransactions() {
    if (hasSelectedAccount()) purgeTransactionsController().showPanel();
}

// Made once: the sheet keeps the mode and the day chosen last.
PVPurgeTransactionsController& FKDesktopDocument::purgeTransactionsController() {
    if (!_purgeTransactionsController) {
        _purgeTransactionsSheet = new PVPurgeTransactionsSheet(window().window(), _guard);
        // The controller asks for the account through the callback instead of being given one, so
        // the single controller follows the selection from one purge to the next.
        _purgeTransactionsController = std::make_unique<PVPurgeTransactionsController>(
            *_purgeTransactionsSheet, [this] { return window().selectedAccount(); });
        _purgeTransactionsSheet->setDelegate(_purgeTransactionsController.get());
        goesWith(_purgeTransactionsSheet, this, _purgeTransactionsController);
    }
    return *_purgeTransactionsController;
}

void FKDesktopDocument::editColumnsToShow() {
    showColumnsController().showPanel();
}

PVShowColumnsController& FKDesktopDocument::showColumnsController() {
    if (!_showColumnsController) {
        // A title's position in this list is its column's tag: tag 0 gives the first title, tag 1
        // the second. The tags must therefore run from 0 to kCount - 1 without a gap, and match
        // the model's column numbers.
        QStringList titles;
        for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag)
            titles << _models->transactions().headerData(tag, Qt::Horizontal).toString();
        _showColumnsSheet = new PVShowColumnsSheet(window().window(), titles, _guard);
        // Both callbacks keep this pointer, so the sheet must not be used after the content is
        // gone; deleteViews() deletes the sheet first.
        FKRegisterView* table = window().transactionsTable();
        _showColumnsController = std::make_unique<PVShowColumnsController>(
            *_showColumnsSheet, [table] { return table->currentlyEnabledColumns(); },
            [this, table](const std::vector<int>& tags) {
                // The table changes at once, and the same tags are then saved, so the stored
                // preference matches what is shown.
                table->showColumns(tags);
                FKRegisterColumns::saveColumnsPreference(_preferences->defaults(), tags);
            });
        _showColumnsSheet->setDelegate(_showColumnsController.get());
        goesWith(_showColumnsSheet, this, _showColumnsController);
    }
    return *_showColumnsController;
}

// Scheduled and upcoming transactions

void FKDesktopDocument::promptIfScheduledTransactionsAreDue() {
    // The due list is read only when there is nothing to be reminded of; one entry in either is
    // enough to ask.
    if (FKUpcomingList::remind().empty() && FKUpcomingList::due().empty()) return;
    QWidget* mainWindow = window().window();
    auto* alert = new QMessageBox(
        QMessageBox::Question, QApplication::applicationName(),
        tr("There are one or more scheduled transactions to review. Would you like to view them now?"),
        QMessageBox::NoButton, mainWindow);
    alert->setObjectName("scheduledTransactionsDue");
    QPushButton* view = alert->addButton(tr("View"), QMessageBox::AcceptRole);
    alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(view);
    connect(alert, &QMessageBox::finished, this, [this, alert, view, mainWindow] {
        // Escape and the box's close button count as Cancel, the one button with the reject role,
        // so they end here as well.
        if (alert->clickedButton() != view) return;
        UserAction::run(mainWindow,
                        [this] { upcomingTransactionsController().adjustLimitToShowAtLeastOne(); });
        // The alert's sheet is gone by then.
        QTimer::singleShot(10, this, [this, mainWindow] {
            UserAction::run(mainWindow, [this] { showUpcomingTransactions(); });
        });
    });
    FKDialogGuard::openAlert(alert, _guard);
}

// Parentless, so that it takes typing while the upcoming sheet covers the main window.
FKScheduledTransactionsWindow& FKDesktopDocument::scheduledTransactionsWindow() {
    if (!_scheduledWindow) {
        // The controller comes first because the window is built on it. The two are made together,
        // so testing the window is enough.
        _scheduledController =
            std::make_unique<FKScheduledTransactionsController>(FKScheduledTransactionsController::Host{
                [this] { return window().selectedAccount(); }, [this] { updateClassesAndCategories(); }});
        _scheduledWindow =
            std::make_unique<FKScheduledTransactionsWindow>(*_scheduledController, *_preferences, _guard);
    }
    return *_scheduledWindow;
}

void FKDesktopDocument::showScheduledTransactions() {
    scheduledTransactionsWindow().bringToFront();
}

FKUpcomingTransactionsController& FKDesktopDocument::upcomingTransactionsController() {
    if (!_upcomingController) {
        _upcomingController = std::make_unique<FKUpcomingTransactionsController>(
            [this](const std::shared_ptr<FKDScheduledTransaction>& scheduled) {
                // Called for its effect: it makes _scheduledController, which the next line needs,
                // in case the scheduled window was never opened. It does not bring that window to
                // the front.
                scheduledTransactionsWindow();
                _scheduledController->editScheduledTransaction(scheduled);
            },
            [this] { updateTransactions(); });
        // Here the sheet is built on the controller, the reverse of the account sheet, so the
        // controller has to outlive it.
        _upcomingSheet = new FKUpcomingTransactionsSheet(window().window(), *_upcomingController,
                                                         _preferences.get(), _guard);
    }
    return *_upcomingController;
}

void FKDesktopDocument::showUpcomingTransactions() {
    upcomingTransactionsController().showPanel();
}

// Null until upcomingTransactionsController() has run, and again once the sheet is deleted.
FKUpcomingTransactionsSheet* FKDesktopDocument::upcomingTransactionsSheet() const {
    return _upcomingSheet;
}
