/*
 * Takes prepared statements through their life in a scratch database: preparing, binding,
 * stepping, reading columns, resetting and being lent from the connection's cache. Parameters
 * count from 1 and result columns from 0, with selectIndexForProperty turning a column's name into
 * its index. Errors from SQLite arrive as ZuException with its result code, while a text that does
 * not hold exactly one statement raises InternalInconsistencyException. A cached statement is free
 * again once its handle is dropped, so the inner blocks and temporaries decide when it can be lent
 * next.
 */
#include "ZuSqliteStatement.h"
#include "InternalInconsistencyException.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "ZuException.h"
#include "ZuSqlite.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
using Bytes = std::vector<uint8_t>;

class ZuSqliteStatementTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::shared_ptr<ZuSqlite> db = ZuSqlite::create(folder.file("statements.fkdatabase"));
};

// One value's round trip. Checking the stored type as well catches a value that reads back
// correctly but was written in another form, such as a number kept as text.
struct BindingCase {
    const char* name;
    std::function<void(ZuSqliteStatement&)> bind; // binds parameter 1
    const char* storedType;                       // SQLite's typeof() of the stored value
    // Gets the statement on its row and the index of the column that holds the value.
    std::function<void(const ZuSqliteStatement&, int)> expectRead;
};

TEST_F(ZuSqliteStatementTest, BindsEachTypeAndReadsItBack) {
    const BindingCase cases[] = {
        {"int", [](auto& s) { s.bindInt(-7, 1); }, "integer",
         [](auto& s, int i) {
             EXPECT_EQ(s.intValue(i), -7);
             // Any number other than 0 reads as true, a negative one included.
             EXPECT_TRUE(s.boolValue(i));
         }},
        {"int64", [](auto& s) { s.bindInt64(int64_t{1} << 40, 1); }, "integer",
         [](auto& s, int i) { EXPECT_EQ(s.int64Value(i), int64_t{1} << 40); }},
        {"double", [](auto& s) { s.bindDouble(2.5, 1); }, "real",
         [](auto& s, int i) { EXPECT_EQ(s.doubleValue(i), 2.5); }},
        {"true", [](auto& s) { s.bindBool(true, 1); }, "integer",
         [](auto& s, int i) {
             EXPECT_TRUE(s.boolValue(i));
             EXPECT_EQ(s.intValue(i), 1);
         }},
        {"false", [](auto& s) { s.bindBool(false, 1); }, "integer",
         [](auto& s, int i) { EXPECT_FALSE(s.boolValue(i)); }},
        {"text", [](auto& s) { s.bindText("Caf\xc3\xa9 & Co", 1); }, "text",
         [](auto& s, int i) { EXPECT_EQ(s.textValue(i), "Caf\xc3\xa9 & Co"); }},
        {"empty text", [](auto& s) { s.bindText("", 1); }, "text",
         [](auto& s, int i) { EXPECT_EQ(s.textValue(i), ""); }},
        {"nil text", [](auto& s) { s.bindText(std::nullopt, 1); }, "null",
         [](auto& s, int i) { EXPECT_EQ(s.textValue(i), std::nullopt); }},
        {"date 1.5 s after the reference date", [](auto& s) { s.bindDate(Date(1.5), 1); }, "integer",
         [](auto& s, int i) {
             // Dates are stored as whole seconds with the fraction cut off towards zero: 1.5
             // becomes 1, and -1.5 in the next case becomes -1, not -2.
             EXPECT_EQ(s.int64Value(i), 1);
             EXPECT_EQ(s.dateValue(i), Date(1.0));
         }},
        {"date 1.5 s before the reference date", [](auto& s) { s.bindDate(Date(-1.5), 1); }, "integer",
         [](auto& s, int i) { EXPECT_EQ(s.dateValue(i), Date(-1.0)); }},
        {"nil date", [](auto& s) { s.bindDate(std::nullopt, 1); }, "null",
         [](auto& s, int i) { EXPECT_EQ(s.dateValue(i), std::nullopt); }},
        {"data",
         [](auto& s) {
             // The zero bytes show that the length comes from the vector and that reading does not
             // stop at a terminator.
             s.bindData(Bytes{0, 1, 0, 255}, 1);
         },
         "blob",
         [](auto& s, int i) {
             EXPECT_EQ(s.dataValue(i), (Bytes{0, 1, 0, 255}));
         }},
        {"empty data", [](auto& s) { s.bindData(Bytes{}, 1); }, "blob",
         [](auto& s, int i) { EXPECT_EQ(s.dataValue(i), Bytes{}); }},
        {"nil data", [](auto& s) { s.bindData(std::nullopt, 1); }, "null",
         [](auto& s, int i) { EXPECT_EQ(s.dataValue(i), std::nullopt); }},
    };
    // A column without a declared type converts nothing, so typeof() reports the type that was
    // bound.
    db->execute("CREATE TABLE t (v)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the coming insert as the sole row, which the select below then reads.
        db->execute("DELETE FROM t");
        auto insert = db->createStatement("INSERT INTO t (v) VALUES (?1)");
        c.bind(*insert);
        insert->step();
        auto select = db->createStatement("SELECT v, typeof(v) AS kind FROM t");
        ASSERT_TRUE(select->step());
        EXPECT_EQ(select->textValue(select->selectIndexForProperty("kind")), c.storedType);
        c.expectRead(*select, select->selectIndexForProperty("v"));
    }
}

TEST_F(ZuSqliteStatementTest, NullAndUnselectedColumnsReadAsNothing) {
    auto select = db->createStatement("SELECT NULL AS v, 1 AS w");
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->selectIndexForProperty("w"), 1);
    EXPECT_EQ(select->selectIndexForProperty("missing"), -1);
    // Index 0 holds NULL and index -1 stands for a column that the query did not select. Both have
    // to read alike, so callers need no check of their own. The number readers answer 0, so only
    // the optional ones tell a missing value from a zero.
    for (int index : {select->selectIndexForProperty("v"), select->selectIndexForProperty("missing")}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(select->textValue(index), std::nullopt);
        EXPECT_EQ(select->intValue(index), 0);
        EXPECT_EQ(select->int64Value(index), 0);
        EXPECT_EQ(select->doubleValue(index), 0.0);
        EXPECT_FALSE(select->boolValue(index));
        EXPECT_EQ(select->dateValue(index), std::nullopt);
        EXPECT_EQ(select->dataValue(index), std::nullopt);
    }
}

TEST_F(ZuSqliteStatementTest, ALaterColumnOfTheSameNameWins) {
    auto select = db->createStatement("SELECT 1 AS a, 2 AS a");
    // Both columns are called "a"; index 1 is the second of them.
    EXPECT_EQ(select->selectIndexForProperty("a"), 1);
}

TEST_F(ZuSqliteStatementTest, PreparingReportsSQLiteErrorsAndRefusesAllButOneStatement) {
    struct Case {
        const char* sql;
        bool isAssertion; // InternalInconsistencyException, else "SQLite Exception"
        const char* reason;
    };
    // The quoted rest begins right after the first semicolon, so it keeps its leading blank, and
    // an empty statement in between does not hide the one behind it. The rest is refused without
    // having to be valid SQL. For an empty text or a mere comment SQLite reports no error but
    // yields no statement, hence the separate reason.
    const Case cases[] = {
        {"SELECT * FROM nowhere", false, "no such table: nowhere"},
        {"SELEC 1", false, "near \"SELEC\": syntax error"},
        {"SELECT 1; SELECT 2", true, "unused sql text ' SELECT 2' ignored"},
        {"SELECT 1; ; SELECT 2", true, "unused sql text ' ; SELECT 2' ignored"},
        {"SELECT 1; nonsense", true, "unused sql text ' nonsense' ignored"},
        {"", true, "unable to create statement"},
        {"  -- nothing but a comment", true, "unable to create statement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db->createStatement(c.sql);
            ADD_FAILURE() << "prepared";
        } catch (const ZuException& e) {
            EXPECT_FALSE(c.isAssertion);
            EXPECT_EQ(e.name(), "SQLite Exception");
            EXPECT_EQ(e.reason(), c.reason);
        } catch (const InternalInconsistencyException& e) {
            EXPECT_TRUE(c.isAssertion);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

TEST_F(ZuSqliteStatementTest, BlanksCommentsAndSemicolonsAfterTheStatementAreNoUnusedText) {
    // The last text puts comments and a second semicolon after the statement. Each one has to run
    // as well as prepare.
    for (const char* sql : {"SELECT 1;", "SELECT 1;\n", "SELECT 1; -- done\n /* really */ ;"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db->createStatement(sql)->executeSingleIntegerResult(), 1);
    }
}

TEST_F(ZuSqliteStatementTest, ParameterFortyFourAloneOpensParametersOneToFortyThree) {
    auto select = db->createStatement("SELECT ?44 IS NULL AS unset, ?44 AS value");
    // SQLite makes room up to the highest number used, so ?44 alone gives 44 parameters. Binding
    // the 43 that the text does not mention must not raise, and must leave ?44 unset.
    for (int index = 1; index <= 43; ++index)
        select->bindInt(index, index);
    ASSERT_TRUE(select->step());
    EXPECT_TRUE(select->boolValue(0));

    // SQLite refuses to bind to a statement that has been stepped and not yet reset.
    select->reset();
    select->bindInt(44, 44);
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->intValue(1), 44);
}

TEST_F(ZuSqliteStatementTest, BindingOutsideTheParametersRaises) {
    auto select = db->createStatement("SELECT ?1");
    // The neighbours on both sides of 1, the one valid index: numbering does not start at 0, and
    // the text has a single parameter.
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        try {
            select->bindText("x", index);
            ADD_FAILURE() << "bound";
        } catch (const ZuException& e) {
            EXPECT_EQ(e.resultCode(), SQLITE_RANGE);
            EXPECT_EQ(e.reason(), "column index out of range");
        }
    }
}

TEST_F(ZuSqliteStatementTest, AFailedStepRaisesOnceAndTheStatementStaysUsable) {
    db->execute("CREATE TABLE t (v UNIQUE)");
    db->execute("INSERT INTO t (v) VALUES (1)");
    // Set up before the statements, so that it also catches what would be logged when they are
    // reset or finalized.
    LogCapture log;
    {
        auto insert = db->createStatement("INSERT INTO t (v) VALUES (?1)");
        insert->bindInt(1, 1);
        try {
            insert->step();
            ADD_FAILURE() << "inserted a duplicate";
        } catch (const ZuException& e) {
            EXPECT_EQ(e.resultCode(), SQLITE_CONSTRAINT);
            EXPECT_EQ(e.reason(), "UNIQUE constraint failed: t.v");
        }
        // SQLite's reset returns the error of the failed step once more. It must not be raised a
        // second time here, and without the reset the new value could not be bound.
        insert->reset();
        insert->bindInt(2, 1);
        EXPECT_FALSE(insert->step());
    }
    {
        auto insert = db->createStatement("INSERT INTO t (v) VALUES (1)");
        EXPECT_THROW(insert->step(), ZuException);
    } // finalized here, after the failed step: no second error
    EXPECT_EQ(log.text(), "");
    // The first row and the 2 inserted after the failure; neither duplicate went in.
    EXPECT_EQ(db->createStatement("SELECT count(*) FROM t")->executeSingleIntegerResult(), 2);
}

TEST_F(ZuSqliteStatementTest, ExecuteAnswersEveryRowAsTexts) {
    db->execute("CREATE TABLE t (a, b)");
    db->execute("INSERT INTO t VALUES (1, 'one'), (2.5, NULL)");
    auto rows = db->createStatement("SELECT a, b FROM t ORDER BY a")->execute();
    // Numbers come as their texts. NULL comes as an empty text, so this form cannot tell the two
    // apart.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"1", "one"}, {"2.5", ""}}));
}

TEST_F(ZuSqliteStatementTest, SingleIntegerResultIsZeroWithoutARow) {
    db->execute("CREATE TABLE accounts (identifier integer PRIMARY KEY)");
    EXPECT_EQ(db->createStatement("SELECT count(*) FROM accounts")->executeSingleIntegerResult(), 0);
    // Unlike count(*), which delivers a row holding 0, this query delivers no row at all.
    EXPECT_EQ(db->createStatement("SELECT identifier FROM accounts")->executeSingleIntegerResult(), 0);
}

TEST_F(ZuSqliteStatementTest, ACachedStatementComesBackResetWithItsParametersCleared) {
    db->execute("CREATE TABLE t (a, b)");
    const std::string insertText = "INSERT INTO t (a, b) VALUES (?1, ?2)";
    // Serves to compare addresses; it does not keep the statement lent, as a handle would.
    ZuSqliteStatement* first;
    {
        auto insert = db->cachedStatement(insertText);
        first = insert.get();
        insert->bindInt(1, 1);
        insert->bindText("set", 2);
        insert->step();
    }
    {
        auto insert = db->cachedStatement(insertText);
        EXPECT_EQ(insert.get(), first);
        // The handle from above is still alive, so a second request for the same text has to get
        // another statement. Sharing one would let two users overwrite each other's parameters and
        // position.
        EXPECT_NE(db->cachedStatement(insertText).get(), first) << "handed out while in use";
        insert->bindInt(2, 1);
        insert->bindText(std::nullopt, 2);
        insert->step();
    }
    auto rows = db->createStatement("SELECT a, b IS NULL FROM t ORDER BY a")->execute();
    // The second column is b IS NULL: 0 for the row with "set", 1 for the row bound to nothing.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"1", "0"}, {"2", "1"}}));
}

TEST_F(ZuSqliteStatementTest, ALastingTextLendsTheCachedStatementOfItsText) {
    db->execute("CREATE TABLE t (a)");
    // Static, so the address handed over below stays valid until the program ends.
    static const std::string lasting = "INSERT INTO t (a) VALUES (?1)";
    // The temporary handle ends with this line, which frees the statement for the loop.
    ZuSqliteStatement* cached = db->cachedStatement(lasting).get();
    // The second round shows that the statement is found again after it has been used and given
    // back.
    for (int value : {1, 2}) {
        auto insert = db->cachedStatement(&lasting);
        EXPECT_EQ(insert.get(), cached);
        EXPECT_NE(db->cachedStatement(&lasting).get(), cached) << "handed out while in use";
        insert->bindInt(value, 1);
        insert->step();
    }
    EXPECT_EQ(db->createStatement("SELECT sum(a) FROM t")->executeSingleIntegerResult(), 3);
}

TEST_F(ZuSqliteStatementTest, ACachedStatementLeftMidwayHoldsNoReadLock) {
    db->execute("CREATE TABLE t (a)");
    db->execute("INSERT INTO t VALUES (1), (2)");
    // Stops on the first of two rows and drops the handle at once. A select left open there would
    // keep its read lock and stand in the way of the other connection.
    EXPECT_TRUE(db->cachedStatement("SELECT a FROM t")->step());
    auto other = ZuSqlite::create(db->path());
    // With no waiting time a lock conflict fails at once instead of being retried.
    sqlite3_busy_timeout(other->rawDatabaseHandle(), 0);
    EXPECT_NO_THROW(other->execute("INSERT INTO t VALUES (3)"));
}

TEST_F(ZuSqliteStatementTest, ACachedStatementKeepsItsConnectionOpen) {
    auto statement = db->cachedStatement("SELECT 7");
    // Watches the connection without keeping it open itself.
    std::weak_ptr<ZuSqlite> connection = db;
    db.reset();
    // The fixture has let go, so it is the lent statement that holds the connection.
    EXPECT_FALSE(connection.expired());
    EXPECT_EQ(statement->executeSingleIntegerResult(), 7);
    // Dropping the last handle closes the connection, so the cached statement inside it must not
    // own it in turn.
    statement.reset();
    EXPECT_TRUE(connection.expired());
}
} // namespace
