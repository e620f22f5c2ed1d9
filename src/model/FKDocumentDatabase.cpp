#include "FKDocumentDatabase.h"

#include "FKDAccount.h"
#include "FKDMigrationHandler.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "ZuException.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <fmt/printf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

namespace {
// Sorts the categories by the names `name` gives, each name made once instead of at every comparison
// (a full name walks the parents and is built anew).
template <class Name> void sortByName(FKDCategory::List& categories, Name name) {
    std::vector<std::pair<std::string, FKDCategory::Pointer>> named;
    named.reserve(categories.size());
    for (auto& category : categories)
        named.emplace_back(name(*category), std::move(category));
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return FKDCompareNames(a.first, b.first) < 0; });
    for (size_t i = 0; i < named.size(); ++i)
        categories[i] = std::move(named[i].second);
}

// The lists that grow while every row is read are let go among the records that stay; allocated
// apart from the heap, their pages go back to the system instead of staying with the open document.
// The allocator would otherwise raise its threshold for that as such lists are freed.
void allocateLargeListsApart() {
#ifdef __GLIBC__
    constexpr int kApart = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kApart);
#endif
}

// The version of a file that could not be migrated; a file that is no database has none.
int versionOf(ZuSqlite& database) {
    try {
        return database.schemaVersion();
    } catch (const std::exception&) {
        return 0;
    }
}

// A missing or empty file holds no table; a file that is no database fails its migration instead. A
// file that lost its default records to a kill has its tables without a row of any kind the default
// records fill, which no file ever removes (deleting only marks them).
bool lacksDefaultRecords(ZuSqlite& database) {
    auto count = [&](const char* sql) { return database.createStatement(sql)->executeSingleIntegerResult(); };
    try {
        return count("SELECT count(*) FROM sqlite_master") == 0 ||
               count("SELECT (SELECT count(*) FROM currencies) + (SELECT count(*) FROM transaction_types) + "
                     "(SELECT count(*) FROM classes) + (SELECT count(*) FROM categories) + "
                     "(SELECT count(*) FROM accounts)") == 0;
    } catch (const ZuException&) {
        return false;
    }
}
} // namespace

FKDocumentDatabase::FKDocumentDatabase(const std::string& path, Intent intent, Contents contents)
    : _path(path) {
    _foreign = isForeignFile(path);
    if (_foreign) return;
    allocateLargeListsApart();
    _database = intent == Intent::OpenExisting ? ZuSqlite::open(path) : ZuSqlite::create(path);
    _newDatabase = lacksDefaultRecords(*_database);
    ZuSqlite::setDefaultDatabase(_database);
    try {
        migrate();
        if (!_canMigrate) {
            closeDatabase();
            return;
        }
        if (!_newDatabase) FKDAccount::createCategoriesForAllAccounts();
        _currencies = FKDCurrency::currencies();
        updateTransactionTypes();
        updateClasses();
        updateCategories();
        if (contents == Contents::Everything) _register = std::make_unique<FKRegister>();
        _payees = std::make_unique<ZuDynamicArray<FKDPayee>>(
            [] { return FKDPayee::payees(); },
            [](const FKDPayee& a, const FKDPayee& b) { return a.compareByName(b); }, "name");
        removeDuplicatedCurrencies();
    } catch (...) {
        closeDatabase();
        throw;
    }
}

void FKDocumentDatabase::migrate() {
    FKError error{"", 0, ""};
    FKDMigrationHandler::DefaultRecordsLoader loader;
    if (_newDatabase) loader = &FKDocumentDatabase::loadDefaultRecords;
    _canMigrate = FKDMigrationHandler::migrate(&error, loader);
    if (!error.domain.empty()) _migrationError = error;
    _schemaVersion = _canMigrate ? FKDMigrationHandler::kCurrentVersion : versionOf(*_database);
}

// In the migration's transaction: a new file gets all of its default records or none.
void FKDocumentDatabase::loadDefaultRecords() {
    FKDCurrency::loadDefaults();
    FKDTransactionType::loadDefaults();
    FKDClass::loadDefaults();
    FKDCategory::loadDefaults();
    FKDAccount::loadDefaults();
}

bool FKDocumentDatabase::isForeignFile(const std::string& path) {
    try {
        return FKDMigrationHandler::isForeign(*ZuSqlite::openForReading(path));
    } catch (const ZuException&) {
        return false; // missing, or no database: opening and migrating tell which
    }
}

std::string FKDocumentDatabase::cannotOpenMessage(const std::string& path) {
    return fmt::sprintf(localized("A fatal error occured while trying to open the database at '%s'."), path);
}

std::string FKDocumentDatabase::foreignFileMessage(const std::string& path) {
    return fmt::sprintf(localized("%s is not a Fenmark database."), path);
}

void FKDocumentDatabase::updateCategories() {
    FKDCategory::List all = FKDCategory::categories();
    FKDCategory::List tree;
    FKDCategory::loadChildrenOfAll(all);
    for (const auto& category : all) {
        if (!category->parent() && !category->isAccountCategory()) tree.push_back(category);
    }
    sortByName(tree, [](const FKDCategory& category) { return category.name(); });
    sortByName(all, [](const FKDCategory& category) { return category.fullName(); });
    _categories = std::move(all);
    _categoriesTree = std::move(tree);
}

// Files that merged their default currencies twice hold each of them again after the first 42.
void FKDocumentDatabase::removeDuplicatedCurrencies() {
    if (_currencies.size() <= kDefaultCurrencyCount) return;
    FKDCurrency::List first(_currencies.begin(), _currencies.begin() + kDefaultCurrencyCount);
    for (const auto& currency : first)
        FKDCurrency::removeDupCurrency(currency);
    _currencies = FKDCurrency::currencies();
}

void FKDocumentDatabase::closeDatabaseForExit() {
    _payees.reset();
    _register.reset();
    if (_database) _database->closeLeavingRecords();
    closeDatabase();
}

void FKDocumentDatabase::closeDatabase() {
    _payees.reset();
    _register.reset();
    if (_database && ZuSqlite::defaultDatabase() == _database) ZuSqlite::setDefaultDatabase(nullptr);
    _database.reset();
}

FKDCategory::Pointer FKDocumentDatabase::createCategory(const std::string& name,
                                                        const FKDCategory::Pointer& parent) {
    FKDCategory::Pointer category = FKDCategory::createSaved(name, parent);
    updateCategories();
    return category;
}

void FKDocumentDatabase::setParent(const FKDCategory::Pointer& parent, const FKDCategory::Pointer& category) {
    assertThat(parent != category, "a category cannot be its own parent");
    category->safeSetParent(parent);
    category->save();
    updateCategories();
}

void FKDocumentDatabase::deleteCategory(const FKDCategory::Pointer& category) {
    category->deleteRecord();
    for (const auto& transaction : FKDTransaction::transactions())
        transaction->forgetCategory(category);
    updateCategories();
}

void FKDocumentDatabase::deleteClass(const FKDClass::Pointer& transactionClass) {
    transactionClass->deleteRecord();
    for (const auto& transaction : FKDTransaction::transactions())
        transaction->forgetTransactionClass(transactionClass);
    updateClasses();
}

void FKDocumentDatabase::deleteTransactionType(const FKDTransactionType::Pointer& type) {
    type->deleteRecord();
    for (const auto& transaction : FKDTransaction::transactions())
        transaction->forgetTransactionType(type);
    updateTransactionTypes();
}

void FKDocumentDatabase::removeTopLevelCategory(const FKDCategory::Pointer& category) {
    std::erase(_categoriesTree, category);
}
