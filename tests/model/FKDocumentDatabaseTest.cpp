/*
 * Checks how a document opens, fills, refuses and closes its database file. Opening makes the
 * file's connection the default database, brings the tables up to date and adds the default
 * records if they are missing; closing clears the default again. Because the records work through
 * that shared default, only one document is open at a time in these tests. What really reached the
 * file is read over a separate connection, and some tests run the driver program as a second
 * process to check locking between programs.
 */
#include "FKDocumentDatabase.h"

#include "CUID.h"
#include "FKBundle.h"
#include "FKDAccount.h"
#include "FKDMigrationHandler.h"
#include "FKDTransaction.h"
#include "InternalInconsistencyException.h"
#include "PropertyList.h"
#include "ScratchFolder.h"
#include "ZuException.h"
#include "ZuLockFile.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

namespace {
class FKDocumentDatabaseTest : public ::testing::Test {
protected:
    std::string path() const { return _folder.file("user.fkdatabase"); }

    // The first column of each row of `sql` on the file, read on a connection of its own.
    std::vector<std::string> column(const std::string& sql, const std::string& file = {}) {
        std::vector<std::string> values;
        // A connection of its own sees only what has been committed to the file, not what the
        // document's records hold in memory.
        for (const auto& row : ZuSqlite::open(file.empty() ? path() : file)->createStatement(sql)->execute())
            values.push_back(row[0]);
        return values;
    }

    ScratchFolder _folder;
};

// A process about to end closes the file and leaves its records as they are, instead of freeing them.
TEST_F(FKDocumentDatabaseTest, ClosingForExitClosesTheFileAndLeavesTheRecords) {
    // Weak, so that the test does not itself keep alive the account whose survival it checks.
    std::weak_ptr<FKDAccount> account;
    std::string name;
    {
        FKDocumentDatabase document(path());
        // Held here because the document lets go of its connection on closing, and the test still
        // has to see that the handle is closed.
        auto connection = document.database();
        account = FKDAccount::accounts().front();
        name = account.lock()->name();
        document.closeDatabaseForExit();
        EXPECT_EQ(connection->rawDatabaseHandle(), nullptr);
        EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
        EXPECT_EQ(document.database(), nullptr);
    }
    // The document's destructor has run by now as well, and it too must leave the record alone.
    ASSERT_FALSE(account.expired());
    EXPECT_EQ(account.lock()->name(), name);
    EXPECT_EQ(column("SELECT name FROM accounts ORDER BY identifier").front(), name);
}

TEST_F(FKDocumentDatabaseTest, ANewFileGetsItsDefaultRecordsAndLists) {
    FKDocumentDatabase document(path());
    ASSERT_TRUE(document.canMigrate());
    EXPECT_TRUE(document.newDatabase());
    EXPECT_EQ(document.schemaVersion(), FKDMigrationHandler::kCurrentVersion);
    EXPECT_EQ(ZuSqlite::defaultDatabase(), document.database());

    EXPECT_EQ(document.currencies().size(), 42u);
    ASSERT_EQ(document.transactionTypes().size(), 7u);
    EXPECT_EQ(document.transactionTypes()[0]->uid(), UID_ToData(kTransTypeCheckUID));
    EXPECT_FALSE(document.classes().empty());
    ASSERT_FALSE(document.categoriesTree().empty());
    // The tree lists top categories only; the children hang below them, and the categories of
    // accounts are left out.
    for (const auto& top : document.categoriesTree()) {
        EXPECT_EQ(top->parent(), nullptr);
        EXPECT_FALSE(top->isAccountCategory());
    }
    auto fuel = FKDCategory::findFirstByName("Fuel");
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->fullName(), "Auto:Fuel");
    // The flat list holds the children too, such as Fuel below Auto, so it must be longer than the
    // list of tops.
    EXPECT_GT(document.categories().size(), document.categoriesTree().size());

    auto accounts = FKDAccount::accounts();
    ASSERT_FALSE(accounts.empty());
    for (const auto& account : accounts) {
        ASSERT_NE(account->category(), nullptr) << account->name();
        // Transfers need this category, named after the account in brackets, so a default account
        // must come with one.
        EXPECT_EQ(account->category()->name(), "[" + account->name() + "]");
        EXPECT_EQ(account->currency(), document.currencies().front());
    }
}

// QIF headers and the OFX account list number the types 2 for cash and 3 for a credit card; the type
// titles and the default accounts follow that numbering.
TEST_F(FKDocumentDatabaseTest, TheDefaultAccountsCarryTheTypesTheirNamesSay) {
    auto path = FKBundle::pathForResource("account_types", "plist");
    ASSERT_TRUE(path);
    auto list = PropertyList::readFile(*path);
    ASSERT_TRUE(list && list->array());
    std::vector<std::string> types;
    for (const Value& item : *list->array())
        types.push_back(item.stringValue());
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[2], "Cash");
    EXPECT_EQ(types[3], "Credit Card");

    FKDocumentDatabase document(this->path());
    auto accounts = FKDAccount::accounts();
    ASSERT_EQ(accounts.size(), 4u);
    for (const auto& account : accounts) {
        // As an unsigned number a negative index becomes huge, so this one comparison guards both
        // ends of the list.
        ASSERT_LT(static_cast<size_t>(account->typeIndex()), types.size()) << account->name();
        EXPECT_EQ(types[static_cast<size_t>(account->typeIndex())], account->name());
    }
}

TEST_F(FKDocumentDatabaseTest, ClosingClearsTheDefaultDatabase) {
    { FKDocumentDatabase document(path()); }
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
    FKDocumentDatabase reopened(path());
    EXPECT_FALSE(reopened.newDatabase());
    EXPECT_EQ(reopened.currencies().size(), 42u);
    // Still seven: the second opening has not added the default types again.
    EXPECT_EQ(column("SELECT count(*) FROM transaction_types"), std::vector<std::string>{"7"});
}

TEST_F(FKDocumentDatabaseTest, AFileTooOldToMigrateIsLeftAsItIs) {
    {
        auto old = ZuSqlite::create(path());
        old->execute("CREATE TABLE schema_info (version integer)");
        // Leaves a file with a version number but none of the tables that a migration would start
        // from.
        old->setSchemaVersion(12);
    }
    FKDocumentDatabase document(path());
    EXPECT_FALSE(document.canMigrate());
    // Refusing an old file is not a failed migration, so there is no error to report, only
    // canMigrate() being false.
    EXPECT_EQ(document.migrationError(), std::nullopt);
    EXPECT_EQ(document.schemaVersion(), 12);
    EXPECT_EQ(document.database(), nullptr);
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
    EXPECT_EQ(column("SELECT count(*) FROM sqlite_master WHERE name = 'currencies'"),
              std::vector<std::string>{"0"});
}

TEST_F(FKDocumentDatabaseTest, AForeignFileIsLeftUntouched) {
    // A valid SQLite file with a table of some other program, so it can be opened and has to be
    // recognised by its content.
    ZuSqlite::create(path())->execute("CREATE TABLE moz_places (id integer PRIMARY KEY, url text)");
    // The whole file is compared byte by byte, which also catches a changed header or version
    // number.
    const std::string before = _folder.read("user.fkdatabase");
    FKDocumentDatabase document(path(), FKDocumentDatabase::Intent::OpenExisting);
    EXPECT_FALSE(document.canMigrate());
    EXPECT_TRUE(document.foreign());
    EXPECT_EQ(document.migrationError(), std::nullopt);
    EXPECT_EQ(document.database(), nullptr);
    EXPECT_EQ(_folder.read("user.fkdatabase"), before);
    EXPECT_EQ(FKDocumentDatabase::foreignFileMessage("/x/places.sqlite"),
              "/x/places.sqlite is not a Fenmark database.");
}

// The permission bits decide, so the file stays unwritten when the tests run as root too.
TEST_F(FKDocumentDatabaseTest, AFileWithoutWritePermissionOpensForReading) {
    { FKDocumentDatabase document(path()); }
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
    const std::string before = _folder.read("user.fkdatabase");
    {
        FKDocumentDatabase document(path(), FKDocumentDatabase::Intent::OpenExisting);
        ASSERT_TRUE(document.canMigrate());
        EXPECT_FALSE(document.foreign());
        EXPECT_TRUE(document.database()->readOnly());
        EXPECT_EQ(document.currencies().size(), 42u);
        EXPECT_NE(FKDAccount::findFirstByName("Checking"), nullptr);
        // Making and changing a record in memory still works; only the save, which needs the file,
        // throws.
        auto deposit = FKDAccount::findFirstByName("Checking")->createTransaction();
        deposit->setAmount(5.0);
        EXPECT_THROW(deposit->save(), ZuException);
    }
    EXPECT_EQ(_folder.read("user.fkdatabase"), before);
}

TEST_F(FKDocumentDatabaseTest, DuplicatedDefaultCurrenciesGoOnOpening) {
    {
        FKDocumentDatabase document(path());
        auto euro = document.currencies()[1];
        // Has the symbol and the currencyId of a default currency, which makes it a duplicate. The
        // one below has an id of its own and must survive.
        auto twin = FKDCurrency::create({{"symbol", euro->symbol()}, {"currencyId", euro->currencyId()}});
        twin->save();
        auto own = FKDCurrency::createWithFreeCurrencyId();
        own->setSymbol(std::string("XAU"));
        own->save();
        auto account = FKDAccount::accounts().front();
        // The account uses the duplicate, so removing that must not leave the account without a
        // currency.
        account->setCurrency(twin);
        account->save();
    }
    FKDocumentDatabase document(path());
    // 42 default currencies and the user's own make 43; the duplicate would have been the 44th.
    EXPECT_EQ(document.currencies().size(), 43u);
    EXPECT_EQ(document.currencies().back()->symbol(), "XAU");
    // The account has been moved to the default currency that its duplicate copied.
    EXPECT_EQ(FKDAccount::accounts().front()->currency(), document.currencies()[1]);
}

TEST_F(FKDocumentDatabaseTest, TheDriverMakesANewFileTheSameWay) {
    std::string command = std::string(FKDRIVER_PATH) + " new " + path();
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(column("SELECT count(*) FROM currencies"), std::vector<std::string>{"42"});
    EXPECT_EQ(column("SELECT hex(uid) FROM transaction_types ORDER BY identifier"),
              (std::vector<std::string>{"000000000000C001", "0000000000008002", "0000000000000003",
                                        "0000000000008004", "0000000000000005", "0000000000008006",
                                        "0000000000008007"}));
    EXPECT_NE(column("SELECT count(*) FROM classes")[0], "0");
    // A parent_id of either NULL or 0 means no parent, so both are excluded; what remains shows
    // that the driver made nested categories.
    EXPECT_NE(column("SELECT count(*) FROM categories WHERE parent_id IS NOT NULL AND parent_id != 0")[0],
              "0");
    EXPECT_EQ(column("SELECT count(*) FROM accounts WHERE category_id IS NULL OR category_id = 0")[0], "0");
    EXPECT_NE(column("SELECT count(*) FROM accounts")[0], "0");
}

TEST_F(FKDocumentDatabaseTest, OpeningAnExistingFileCreatesNone) {
    using Intent = FKDocumentDatabase::Intent;
    // SQLite can create a missing file on opening, so a mistyped path could leave an empty
    // database behind. The checks below make sure that neither a file nor a default database
    // remains.
    EXPECT_THROW(FKDocumentDatabase(path(), Intent::OpenExisting), ZuException);
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
}

// An empty file, and the tables alone that a kill left of an older start, are completed at open.
TEST_F(FKDocumentDatabaseTest, AFileWithoutItsDefaultRecordsGetsThoseOfANewOne) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"an empty file", [this] { _folder.write("user.fkdatabase", ""); }},
        {"tables alone",
         [this] {
             // The migration works on the default database, so the new file has to be that for a
             // moment. It is cleared again so that the document opens the file by itself.
             ZuSqlite::setDefaultDatabase(ZuSqlite::create(path()));
             ASSERT_TRUE(FKDMigrationHandler::migrate());
             ZuSqlite::setDefaultDatabase(nullptr);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Each case starts without the file that the one before left behind.
        std::filesystem::remove(path());
        make();
        {
            FKDocumentDatabase document(path(), FKDocumentDatabase::Intent::OpenExisting);
            ASSERT_TRUE(document.canMigrate());
            EXPECT_TRUE(document.newDatabase());
            EXPECT_EQ(document.currencies().size(), 42u);
            EXPECT_EQ(document.transactionTypes().size(), 7u);
            auto checking = FKDAccount::findFirstByName("Checking");
            ASSERT_NE(checking, nullptr);
            // This transaction shows whether the second opening keeps the file's contents or sets
            // it up anew.
            auto deposit = checking->createTransaction();
            deposit->setAmount(5.0);
            deposit->save();
        }
        FKDocumentDatabase reopened(path(), FKDocumentDatabase::Intent::OpenExisting);
        EXPECT_FALSE(reopened.newDatabase());
        EXPECT_EQ(column("SELECT count(*) FROM currencies"), std::vector<std::string>{"42"});
        EXPECT_EQ(column("SELECT count(*) FROM transactions"), std::vector<std::string>{"1"});
    }
}

// A record kept from a closed file would otherwise write its row, by identifier, into whichever file
// is open now.
TEST_F(FKDocumentDatabaseTest, ARecordOfAClosedFileWritesNothingIntoTheNextOne) {
    std::string other = _folder.file("other.fkdatabase");
    // Declared outside the block so that the records outlive the document they came from.
    FKDAccount::Pointer checking, cash, fresh;
    {
        FKDocumentDatabase a(path());
        checking = FKDAccount::findFirstByName("Checking");
        cash = FKDAccount::findFirstByName("Cash");
        // Deleted while its file is open, so that the undelete below has something to bring back.
        cash->deleteRecord();
        fresh = FKDAccount::create({{"name", "Fresh"}});
    }
    // Gets the same default records as the first file, so the old identifiers match rows here and
    // a stray write would hit one.
    FKDocumentDatabase b(other);
    const std::string rows = "SELECT name || ':' || deleted FROM accounts ORDER BY identifier";
    const std::vector<std::string> before = column(rows, other);
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"save",
         [&] {
             checking->setName(std::string("Renamed"));
             checking->save();
         }},
        {"delete", [&] { checking->deleteRecord(); }},
        {"undelete", [&] { cash->undelete(); }},
        {"remove", [&] { checking->remove(); }},
        {"save a new record", [&] { fresh->save(); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        try {
            write();
            // Reached only if the write did not throw, which is a failure even if no row changed.
            ADD_FAILURE() << "written";
        } catch (const InternalInconsistencyException& e) {
            EXPECT_EQ(e.reason(), FKDRecord::kOtherDatabase);
        }
        EXPECT_EQ(column(rows, other), before);
    }
    // The open document's own record must be untouched too, not only the row in its file.
    EXPECT_EQ(FKDAccount::findFirstByName("Checking")->name(), "Checking");
    // Nor does it read the rows of the open file as its own children.
    EXPECT_THROW(checking->transactionsWithDeleted(), InternalInconsistencyException);
}

TEST_F(FKDocumentDatabaseTest, ADriverImportWaitsForAnotherWriterThenSaysWhy) {
    ASSERT_EQ(std::system((std::string(FKDRIVER_PATH) + " new " + path()).c_str()), 0);
    std::string qif = _folder.write("one.qif", "!Type:Bank\nD1/2/2009\nT-5.00\nPShop\n^\n");
    auto holder = ZuSqlite::create(path());
    // Takes SQLite's write lock at once, not at the first write, so the import is certain to find
    // the file locked.
    holder->execute("BEGIN IMMEDIATE");
    holder->execute("INSERT INTO classes (name) VALUES ('Held')");

    auto started = std::chrono::steady_clock::now();
    std::string command = std::string(FKDRIVER_PATH) + " import-qif " + path() + " " + qif + " Checking 2>" +
                          _folder.file("errors") + " >/dev/null";
    int status = std::system(command.c_str());
    // At least four seconds show that the import waited for the lock before giving up, and did not
    // fail at the first try.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // std::system answers a wait status, not the exit code, so it has to be taken apart: the
    // driver must have ended by itself, with 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(_folder.read("errors").find("The database is in use by another program (database is locked)."),
              std::string::npos)
        << _folder.read("errors");

    // The holder's transaction is still whole after the failed import: its class is stored, the
    // file is sound and no imported transaction got in.
    holder->execute("COMMIT");
    EXPECT_EQ(column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(column("SELECT count(*) FROM classes WHERE name = 'Held'"), std::vector<std::string>{"1"});
    EXPECT_EQ(column("SELECT count(*) FROM transactions"), std::vector<std::string>{"0"});
}

TEST_F(FKDocumentDatabaseTest, TheDriversWritingCommandsWaitForTheLockFile) {
    ASSERT_EQ(std::system((std::string(FKDRIVER_PATH) + " new " + path()).c_str()), 0);
    std::string qif = _folder.write("one.qif", "!Type:Bank\nD1/2/2009\nT-5.00\nPShop\n^\n");
    std::string command = std::string(FKDRIVER_PATH) + " import-qif " + path() + " " + qif + " Checking 2>" +
                          _folder.file("errors") + " >/dev/null";
    {
        // The lock is a file beside the database, separate from SQLite's own, so here the database
        // itself is free and only this file holds the driver back.
        ZuLockFile lock(FKLockFileForPath(path())); // as a merge holds it
        ASSERT_TRUE(lock.lockHeld());
        auto started = std::chrono::steady_clock::now();
        int status = std::system(command.c_str());
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_NE(_folder.read("errors").find(".lock is held by another program"), std::string::npos)
            << _folder.read("errors");
        EXPECT_EQ(column("SELECT count(*) FROM transactions"), std::vector<std::string>{"0"});
    }
    // The same command succeeds once the block has released the lock, so the lock alone stopped it
    // before.
    EXPECT_EQ(std::system(command.c_str()), 0) << _folder.read("errors");
    EXPECT_EQ(column("SELECT count(*) FROM transactions WHERE kind = 0"), std::vector<std::string>{"1"});
    // The driver takes the lock for its own import and must remove the file when done, or the next
    // writer would wait for nothing.
    EXPECT_FALSE(std::filesystem::exists(FKLockFileForPath(path())));
}
} // namespace
