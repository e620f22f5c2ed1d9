/*
 * Checks the guard that begins a transaction on the default database when it is made and, when its
 * scope ends, commits or, if an exception is leaving, rolls back. The fixture makes its own
 * connection the default before each test. Results are judged by whether that connection is still
 * in a transaction and by how many rows a second connection can see. Failing commits come from a
 * deferred foreign key, and lock conflicts from another connection that holds the write lock.
 */
#include "ZuTransaction.h"
#include "InternalInconsistencyException.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "ZuException.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {
class ZuTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db->execute("CREATE TABLE t (a)");
        db->execute("PRAGMA foreign_keys = ON");
        db->execute("CREATE TABLE parent (id integer PRIMARY KEY)");
        db->execute("CREATE TABLE child (parent_id REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)");
        ZuSqlite::setDefaultDatabase(db);
    }
    void TearDown() override { ZuSqlite::setDefaultDatabase(nullptr); }

    // Rows as another connection sees them: only committed ones.
    int committedRows() {
        return ZuSqlite::create(db->path())
            ->createStatement("SELECT count(*) FROM t")
            ->executeSingleIntegerResult();
    }
    // SQLite switches autocommit off at BEGIN and back on at COMMIT or ROLLBACK, so off means a
    // transaction is open.
    bool inTransaction() const { return !sqlite3_get_autocommit(db->rawDatabaseHandle()); }
    void insertRow() { db->execute("INSERT INTO t (a) VALUES (1)"); }
    // A row whose deferred foreign key check makes the COMMIT fail.
    void insertRowThatFailsTheCommit() { db->execute("INSERT INTO child (parent_id) VALUES (99)"); }

    // Declared before db because the path of db comes from it, and so that it is destroyed after
    // db.
    ScratchFolder folder;
    std::shared_ptr<ZuSqlite> db = ZuSqlite::create(folder.file("tx.fkdatabase"));
};

TEST_F(ZuTransactionTest, ANormalEndCommits) {
    {
        ZuTransaction transaction;
        insertRow();
        insertRow();
        EXPECT_EQ(committedRows(), 0);
    }
    EXPECT_EQ(committedRows(), 2);
    EXPECT_FALSE(inTransaction());
}

TEST_F(ZuTransactionTest, AnEndByAnExceptionRollsBack) {
    try {
        ZuTransaction transaction;
        insertRow();
        throw std::runtime_error("import failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(committedRows(), 0);
    EXPECT_FALSE(inTransaction());
}

TEST_F(ZuTransactionTest, RollbackRunsOnceAndKeepsTheEndFromCommitting) {
    LogCapture log;
    {
        ZuTransaction transaction;
        insertRow();
        transaction.rollback();
        EXPECT_FALSE(inTransaction());
        transaction.rollback();
        insertRow(); // outside any transaction now
        EXPECT_THROW(transaction.commit(), InternalInconsistencyException);
    }
    // The one row is the second insert, which SQLite committed by itself; the first went with the
    // rollback.
    EXPECT_EQ(committedRows(), 1);
    EXPECT_EQ(log.text(), "") << "the end ran no COMMIT";
}

TEST_F(ZuTransactionTest, GuardsDoNotNest) {
    ZuTransaction outer;
    try {
        ZuTransaction inner;
        ADD_FAILURE() << "nested";
    } catch (const ZuException& e) {
        EXPECT_EQ(e.reason(), "cannot start a transaction within a transaction");
    }
    // The inner constructor threw, so no destructor runs for it and the outer transaction stays
    // open.
    EXPECT_TRUE(inTransaction());
}

TEST_F(ZuTransactionTest, AFailingExplicitCommitRaisesAndTheScopeRollsBack) {
    try {
        ZuTransaction transaction;
        insertRow();
        insertRowThatFailsTheCommit();
        // A COMMIT that fails on a deferred key leaves the transaction open in SQLite, so the
        // guard still has to roll back as the exception passes.
        transaction.commit();
        ADD_FAILURE() << "committed";
    } catch (const ZuException& e) {
        EXPECT_EQ(e.reason(), "FOREIGN KEY constraint failed");
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(committedRows(), 0);
}

TEST_F(ZuTransactionTest, AFailingCommitAtTheEndIsLoggedAndRolledBack) {
    LogCapture log;
    // Nobody can catch the error of a commit made at the end of a scope, so it must reach the log
    // instead.
    EXPECT_NO_THROW({
        ZuTransaction transaction;
        insertRow();
        insertRowThatFailsTheCommit();
    });
    EXPECT_NE(log.text().find("FOREIGN KEY constraint failed"), std::string::npos) << log.text();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(committedRows(), 0);
}

TEST_F(ZuTransactionTest, ASecondWriterWaitsForTheBusyTimeOutThenSaysWhy) {
    auto other = ZuSqlite::create(db->path());
    // Takes the write lock at once and holds it until the COMMIT below.
    other->execute("BEGIN IMMEDIATE");
    other->execute("INSERT INTO t (a) VALUES (2)");
    auto started = std::chrono::steady_clock::now();
    try {
        ZuTransaction transaction;
        // If the guard began with a plain BEGIN, this read would take a shared lock and SQLite
        // would refuse the following write at once, without waiting. The elapsed time checked
        // below would reveal that.
        db->execute("SELECT count(*) FROM t");
        insertRow();
        FAIL() << "the second writer got the database";
    } catch (const ZuException& error) {
        EXPECT_EQ(error.reason(), "The database is in use by another program (database is locked).");
    }
    // One second less than the five second timeout, as leeway for how the waiting is timed.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_FALSE(inTransaction());
    other->execute("COMMIT");
    EXPECT_EQ(committedRows(), 1);
    EXPECT_EQ(db->createStatement("PRAGMA integrity_check")->execute().at(0).at(0), "ok");
}

TEST_F(ZuTransactionTest, NeedsADefaultDatabase) {
    ZuSqlite::setDefaultDatabase(nullptr);
    try {
        ZuTransaction transaction;
        ADD_FAILURE() << "began";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "default database not set");
    }
}
} // namespace
