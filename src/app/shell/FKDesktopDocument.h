#pragma once

#include "FKFileType.h"
#include "FKImportDocument.h"
#include "PVEditOneTransactionView.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Core types stay out of this header: Qt's moc cannot read the core's C++20 headers.
class FKBalanceManager;
class FKBankListDownloadSheet;
class FKOnlineSetupSheet;
class FKGoOnlineSheet;
class FKReviewTransactionsSheet;
class FKListWindows;
class FKBlowfishContext;
class FKDocumentDatabase;
class FKDocumentWindow;
class FKExportSheet;
class FKImportActions;
class FKImportDialogs;
class FKSelectAccountSheet;
class FKWorkInProgress;
class FKMainWindowModels;
class FKNotificationBridge;
class FKPreferencesCenter;
class FKScheduledTransactionsController;
class FKScheduledTransactionsWindow;
class FKUpcomingTransactionsController;
class FKUpcomingTransactionsSheet;
class FKTransactionEditors;
class FKPrintingView;
class FKTransactionEditorOpener;
class PVAccountInfoController;
class PVAccountInfoSheet;
class PVAdjustBalanceController;
class PVAdjustBalanceSheet;
class PVEditTransactionsController;
class PVPurgeTransactionsController;
class PVPurgeTransactionsSheet;
class PVShowColumnsController;
class PVShowColumnsSheet;
class PVIconsWindow;
class PVPreferencesController;
class PVPreferencesSheet;
class PVReconciliationPage;
class QDialog;
class QWidget;

// One open user database: its connection and lists, the balance managers, the password context with
// which the stored online logins are encrypted, and the content the main window shows. Built anew for
// every opening; nothing of it outlives the connection.
class FKDesktopDocument : public QObject, public FKImportDocument {
    Q_OBJECT
public:
    using Context = std::shared_ptr<FKBlowfishContext>;

    // Opens and migrates the file at `path` (made when missing). A file that cannot migrate leaves a
    // document without a connection: see canMigrate(). Exceptions of the default records pass on.
    explicit FKDesktopDocument(const std::string& path, QObject* parent = nullptr);
    // Deletes its windows and content first, the connection last.
    ~FKDesktopDocument() override;
    // For a process about to end: deletes the windows and content, then closes the file and leaves the
    // records allocated to the end, as freeing them one by one costs a tenth of opening the file.
    // Nothing of the document may be used afterwards but its destructor.
    void closeForExit();

    bool canMigrate() const;
    // The failing migration statement's text; nothing when the file's version simply cannot migrate.
    std::optional<std::string> migrationError() const;
    // Another program's database, left untouched.
    bool foreign() const;
    // The version of a file that could not migrate.
    int schemaVersion() const;
    const std::string& path() const;

    FKDocumentDatabase& database() const { return *_database; }
    // Only for a document that could migrate.
    FKNotificationBridge& notifications() const { return *_notifications; }
    FKBalanceManager& accountBalances() const { return *_accountBalances; }
    FKBalanceManager& masterBalances() const { return *_masterBalances; }

    // What the main window shows of the document, made on first use; the document owns it.
    QWidget* content();

    // Nothing without a password.
    const Context& blowfishContext() const { return _blowfishContext; }
    // Replaces the context; the stored logins stay as they are.
    void setBlowfishContext(Context context) { setBlowfishContext(std::move(context), false); }
    // With `updateAccounts`, first stores every account's online login again under the new context (none:
    // unencrypted, without its password), all in one database transaction. The same context does nothing.
    void setBlowfishContext(Context context, bool updateAccounts);

    // The guard that the document's sheets and alerts hold while they are up; none at first. Set before
    // content() is made: the report and budget tabs take it then.
    void setWorkInProgress(FKWorkInProgress* guard) { _guard = guard; }
    FKWorkInProgress* workInProgress() const { return _guard; }

    // After each opening: when a scheduled transaction is due or to be reminded of, asks whether to
    // review them, and View shows the upcoming sheet at the shortest duration that lists something.
    void promptIfScheduledTransactionsAreDue();
    // Transaction ▸ Scheduled Transactions and Upcoming Transactions…: the parentless window, and the
    // sheet on the main window; each made on first use.
    void showScheduledTransactions();
    void showUpcomingTransactions();
    FKScheduledTransactionsWindow& scheduledTransactionsWindow();
    FKUpcomingTransactionsController& upcomingTransactionsController();
    FKUpcomingTransactionsSheet* upcomingTransactionsSheet() const;

    // The main window's models and the display preferences its tables follow.
    FKMainWindowModels& models() const { return *_models; }
    FKPreferencesCenter& preferences() const { return *_preferences; }
    // Account ▸ Delete Account…, the preferences sheet and the icon window.
    void removeAccount();
    // The sheet it opened.
    QDialog& showPreferences();
    void showIcons();
    // Made on first use, hidden; the editors that take its chosen icon connect to it.
    PVIconsWindow& iconWindow();
    // The list windows of payees, categories, classes, currencies and transaction types.
    FKListWindows& listWindows();
    // The transaction editor, the transfer sheet and the currency calculator; Account ▸ Transfer… and
    // Calculate Currency….
    FKTransactionEditors& transactionEditors();
    void transfer();
    void calculateCurrency();
    // File ▸ Import and Export, holding the guard while they run.
    void importQif() { importFile(FKFileType::Qif); }
    void importCsv() { importFile(FKFileType::Csv); }
    void importOfx() { importFile(FKFileType::Ofx); }
    void exportQif() { exportFile(FKFileType::Qif); }
    void exportCsv() { exportFile(FKFileType::Csv); }
    // Made on first use; nullptr before.
    FKSelectAccountSheet* chooserSheet() const;
    FKExportSheet* exportSheet() const;

    // Whether the main window's active tab prints, and its pages.
    bool canPrint() const;
    std::unique_ptr<FKPrintingView> printingView() const;
    // Account ▸ Online Setup…: the selected account's online setup sheet; nothing without a selection.
    void showOnlineSetupForCurrentAccount();
    // Account ▸ Download Bank List: the directory's bank list behind its sheet.
    void downloadBankList();
    // Made on first use.
    FKOnlineSetupSheet& onlineSetupSheet();
    FKBankListDownloadSheet& bankListDownloadSheet();
    // Account ▸ Go Online (every online account), Go Online for This Account and Review Downloaded
    // Transactions… (the last two nothing without a selected account).
    void goOnlineAll();
    void goOnlineActive();
    void reviewActive();
    // Made on first use.
    FKGoOnlineSheet& goOnlineSheet();
    FKReviewTransactionsSheet& reviewTransactionsSheet();

    // Account ▸ New Account…, Account Information… and Adjust Balance… (the last two nothing without a
    // selected account).
    void newAccount();
    void showAccountInfo();
    void adjustEndingBalance();
    // The icon the user chose in the icon window, for the account sheet while it is up.
    void setIcon(int index);
    PVAccountInfoController& accountInfoController();
    PVAdjustBalanceController& adjustBalanceController();

    // Transaction ▸ New, Edit and Delete, Purge Transactions… and Columns to Show….
    void newTransaction();
    void editTransaction();
    void deleteTransaction();
    void purgeTransactions();
    void editColumnsToShow();
    PVEditTransactionsController& editTransactionsController();
    PVPurgeTransactionsController& purgeTransactionsController();
    PVShowColumnsController& showColumnsController();
    // The transaction editor, which the register's New and Edit open; not owned, none at first.
    void setTransactionEditorOpener(FKTransactionEditorOpener* opener);
    FKTransactionEditorOpener* transactionEditorOpener();
    // The reconciliation tab, once the content is made.
    PVReconciliationPage* reconciliationPage() const;
    // What the menu items that need a selection look at.
    bool hasSelectedAccount();
    bool hasSelectedTransaction();

    void updateTransactions() override;
    void updateClassesAndCategories() override;
    void selectAccount(const std::shared_ptr<FKDAccount>& account) override;

private:
    void importFile(FKFileType type);
    void exportFile(FKFileType type);
    void deleteViews();
    QWidget* makeContent();
    void addReportTabs(FKDocumentWindow& content);
    void addReconciliationTab(FKDocumentWindow& content);
    void reload(const PVEditOneTransactionView::Reloads& reloads);
    FKDocumentWindow& window();
    FKDocumentWindow* shownWindow() const;
    void showAccountSheet(const std::shared_ptr<FKDAccount>& account);
    void showOnlineSetupPanel();

    std::unique_ptr<FKDocumentDatabase> _database;
    std::unique_ptr<FKBalanceManager> _accountBalances;
    std::unique_ptr<FKBalanceManager> _masterBalances;
    std::unique_ptr<FKNotificationBridge> _notifications;
    std::unique_ptr<FKMainWindowModels> _models;
    std::unique_ptr<FKPreferencesCenter> _preferences;
    std::unique_ptr<PVPreferencesController> _preferencesController;
    std::unique_ptr<PVIconsWindow> _iconWindow;
    std::unique_ptr<FKListWindows> _listWindows;
    std::unique_ptr<FKTransactionEditors> _editors;
    std::unique_ptr<FKScheduledTransactionsController> _scheduledController;
    std::unique_ptr<FKScheduledTransactionsWindow> _scheduledWindow;
    std::unique_ptr<FKUpcomingTransactionsController> _upcomingController;
    QPointer<FKUpcomingTransactionsSheet> _upcomingSheet;
    std::unique_ptr<PVAccountInfoController> _accountInfoController;
    QPointer<PVAccountInfoSheet> _accountInfoSheet;
    std::unique_ptr<PVAdjustBalanceController> _adjustBalanceController;
    QPointer<PVAdjustBalanceSheet> _adjustBalanceSheet;
    std::unique_ptr<PVPurgeTransactionsController> _purgeTransactionsController;
    QPointer<PVPurgeTransactionsSheet> _purgeTransactionsSheet;
    std::unique_ptr<PVShowColumnsController> _showColumnsController;
    QPointer<PVShowColumnsSheet> _showColumnsSheet;
    QPointer<PVPreferencesSheet> _preferencesSheet;
    QPointer<FKSelectAccountSheet> _chooserSheet;
    QPointer<FKExportSheet> _exportSheet;
    std::unique_ptr<FKImportDialogs> _importDialogs;
    std::unique_ptr<FKImportActions> _importActions;
    QPointer<FKOnlineSetupSheet> _onlineSetupSheet;
    QPointer<FKBankListDownloadSheet> _bankListDownloadSheet;
    QPointer<FKGoOnlineSheet> _goOnlineSheet;
    QPointer<FKReviewTransactionsSheet> _reviewTransactionsSheet;
    QPointer<QWidget> _content;
    QPointer<PVReconciliationPage> _reconciliationPage;
    Context _blowfishContext;
    FKWorkInProgress* _guard = nullptr;
};
