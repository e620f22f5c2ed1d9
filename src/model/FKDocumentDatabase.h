#pragma once

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDTransactionType.h"
#include "FKError.h"
#include "FKRegister.h"
#include "ZuDynamicArray.h"

#include <memory>
#include <optional>
#include <string>

class ZuSqlite;

// The open user database of a document: opening and migrating the file, the default records of a
// new file, and the lists that the editors and pop-ups show. The desktop document owns one.
class FKDocumentDatabase {
public:
    // The currencies a new file starts with; a file with more has its duplicated defaults removed.
    static constexpr size_t kDefaultCurrencyCount = 42;

    // What the opener wants when no file is at the path.
    enum class Intent {
        OpenExisting,    // a missing file raises "SQLite Exception" and nothing is created
        CreateIfMissing, // as the desktop opens its user's database
    };
    // What the opener reads beyond the lists.
    enum class Contents {
        Everything, // the shared register too, and with it every account's transactions
        ListsOnly,  // for a command about one account, which reads that account's transactions itself
    };

    // Opens the file as the default database and migrates it; a file at the current version is only
    // read, so a read-only one opens too. After a failed migration, or for a foreign file, the document
    // holds no connection and does nothing more. Exceptions of the default records pass on, with the
    // database closed.
    explicit FKDocumentDatabase(const std::string& path, Intent intent = Intent::CreateIfMissing,
                                Contents contents = Contents::Everything);
    ~FKDocumentDatabase() { closeDatabase(); }
    FKDocumentDatabase(const FKDocumentDatabase&) = delete;
    FKDocumentDatabase& operator=(const FKDocumentDatabase&) = delete;

    bool canMigrate() const { return _canMigrate; }
    // The failure of a migration statement; nothing when the file's version simply cannot migrate.
    const std::optional<FKError>& migrationError() const { return _migrationError; }
    // The file holds another program's tables and was not opened for writing at all.
    bool foreign() const { return _foreign; }
    // After a failed migration, the version the file has.
    int schemaVersion() const { return _schemaVersion; }
    const std::string& path() const { return _path; }
    // The file held no table yet (it was missing or empty), or its tables without the default records,
    // and got them.
    bool newDatabase() const { return _newDatabase; }
    // The one text for a database that cannot be opened.
    static std::string cannotOpenMessage(const std::string& path);
    // The text for a foreign file.
    static std::string foreignFileMessage(const std::string& path);
    // FKDMigrationHandler::isForeign, seen through a read-only connection that changes nothing; false
    // for a missing file or one that is no database.
    static bool isForeignFile(const std::string& path);
    const std::shared_ptr<ZuSqlite>& database() const { return _database; }

    const FKDCurrency::List& currencies() const { return _currencies; }
    const FKDTransactionType::List& transactionTypes() const { return _transactionTypes; }
    const FKDClass::List& classes() const { return _classes; }
    // Every category by full name, and the top level (no parent, no account category) by name.
    const FKDCategory::List& categories() const { return _categories; }
    const FKDCategory::List& categoriesTree() const { return _categoriesTree; }
    // The shared register and the live payees by name; nullptr after a failed migration, and the
    // register also when only the lists were opened.
    FKRegister* accountRegister() const { return _register.get(); }
    const ZuDynamicArray<FKDPayee>* payees() const { return _payees.get(); }

    void updateTransactionTypes() { _transactionTypes = FKDTransactionType::transactionTypes(); }
    void updateClasses() { _classes = FKDClass::classes(); }
    void updateCategories();

    // The list editors' changes: each is saved at once and its list rebuilt.
    FKDCategory::Pointer createCategory(const std::string& name, const FKDCategory::Pointer& parent);
    // No parent makes the category top-level; the category itself as parent is a programming error.
    void setParent(const FKDCategory::Pointer& parent, const FKDCategory::Pointer& category);
    // A deleted record is forgotten by every transaction, template, memorised transaction and split;
    // a transaction of a deleted type becomes a Withdrawal or a Deposit.
    void deleteCategory(const FKDCategory::Pointer& category);
    void deleteClass(const FKDClass::Pointer& transactionClass);
    void deleteTransactionType(const FKDTransactionType::Pointer& type);
    // Takes the category out of the top level without touching the file.
    void removeTopLevelCategory(const FKDCategory::Pointer& category);

    // Clears the default database when it is this document's, and lets the connection go.
    void closeDatabase();
    // The same for a process about to end: the file is closed and its records are left allocated to
    // the end, as freeing each of them costs a tenth of opening the file.
    void closeDatabaseForExit();

private:
    void migrate();
    static void loadDefaultRecords();
    void removeDuplicatedCurrencies();

    std::string _path;
    std::shared_ptr<ZuSqlite> _database;
    bool _newDatabase = false;
    bool _canMigrate = false;
    bool _foreign = false;
    std::optional<FKError> _migrationError;
    int _schemaVersion = 0;
    FKDCurrency::List _currencies;
    FKDTransactionType::List _transactionTypes;
    FKDClass::List _classes;
    FKDCategory::List _categories;
    FKDCategory::List _categoriesTree;
    std::unique_ptr<FKRegister> _register;
    std::unique_ptr<ZuDynamicArray<FKDPayee>> _payees;
};
