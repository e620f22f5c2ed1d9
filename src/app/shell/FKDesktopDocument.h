#pragma once

#include "FKImportDocument.h"
#include "PVEditOneTransactionView.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

// Core types stay out of this header: Qt's moc cannot read the core's C++20 headers.
class FKBalanceManager;
class FKListWindows;
class FKBlowfishContext;
class FKDocumentDatabase;
class FKDocumentWindow;
class FKMainWindowModels;
class FKNotificationBridge;
class FKPreferencesCenter;
class FKTransactionEditors;
class PVIconsWindow;
class PVPreferencesController;
class PVPreferencesSheet;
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

    // After each opening; nothing is due until scheduled transactions exist.
    void promptIfScheduledTransactionsAreDue() {}

    // The main window's models and the display preferences its tables follow.
    FKMainWindowModels& models() const { return *_models; }
    FKPreferencesCenter& preferences() const { return *_preferences; }
    // Account ▸ Delete Account…, the preferences sheet and the icon window.
    void removeAccount();
    // The sheet it opened.
    QDialog& showPreferences();
    void showIcons();
    // The list windows of classes, currencies and transaction types.
    FKListWindows& listWindows();
    // The transaction editor, the transfer sheet and the currency calculator.
    FKTransactionEditors& transactionEditors();

    void updateTransactions() override;
    void updateClassesAndCategories() override;
    void selectAccount(const std::shared_ptr<FKDAccount>& account) override;

private:
    QWidget* makeContent();
    void reload(const PVEditOneTransactionView::Reloads& reloads);
    FKDocumentWindow& window();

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
    QPointer<PVPreferencesSheet> _preferencesSheet;
    QPointer<QWidget> _content;
    Context _blowfishContext;
};
