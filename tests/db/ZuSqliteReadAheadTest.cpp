/*
 * Compares rows that threads read ahead with rows that the connection steps by itself. The fixture
 * fills a table with awkward values, and read() steps a statement, turns its rows into texts and
 * counts, through SQLite's row trace, the rows that the fixture's own connection stepped. That
 * count tells the two ways apart: 1 when the threads deliver, the full number of rows when the
 * connection does the reading. readAhead is called on a new statement before its first step.
 */
#include "ZuSqliteReadAhead.h"

#include "InternalInconsistencyException.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {
using Row = std::vector<std::string>;
using Kind = ZuColumnKind;

const char* const kSelect = "SELECT identifier, number, amount, name, uid, loose FROM rows";
const std::string kAll = std::string(kSelect) + " WHERE deleted = 0 ORDER BY identifier";
// The same columns, filter and order as kAll, cut down to the identifiers from ?1 to ?2, both
// included. If the two texts drifted apart, the threads would deliver other rows than the plain
// read.
const std::string kRange =
    std::string(kSelect) + " WHERE deleted = 0 AND identifier BETWEEN ?1 AND ?2 ORDER BY identifier";
// One kind for each selected column, in the order of kSelect. The untyped last column is read as
// text.
const std::vector<Kind> kKinds = {Kind::Integer, Kind::Integer, Kind::Real,
                                  Kind::Text,    Kind::Blob,    Kind::Text};

// The quotes keep a stored text "NULL" apart from a missing value.
std::string shown(const std::optional<std::string>& text) {
    return text ? "'" + *text + "'" : "NULL";
}

// Each column read as its kind says, NULL told apart from an empty text or blob.
Row rowOf(const ZuSqliteStatement& statement) {
    // The length in front tells an empty blob, "0:", from NULL. For the amount, dateValue serves
    // just to detect NULL, which doubleValue would give as 0.
    auto blob = statement.dataValue(4);
    return {std::to_string(statement.int64Value(0)),
            std::to_string(statement.intValue(1)),
            statement.dateValue(2) ? std::to_string(statement.doubleValue(2)) : "NULL",
            shown(statement.textValue(3)),
            blob ? std::to_string(blob->size()) + ":" + std::string(blob->begin(), blob->end()) : "NULL",
            shown(statement.textValue(5))};
}

// The rows that the connection itself stepped.
int countRows(unsigned, void* context, void*, void*) {
    ++*static_cast<int*>(context);
    return 0;
}

// A table whose identifiers fill several ranges of the threads, with gaps, deleted rows, the least and
// the largest identifiers, NULLs, empty texts and blobs, and a column without a type holding integers,
// reals, texts and blobs, which a text reader converts.
class ZuSqliteReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        db->execute(
            "CREATE TABLE rows (identifier integer PRIMARY KEY, number integer, amount real, name text, "
            "uid blob, loose, deleted integer)");
        // One transaction for the whole fill, since otherwise each of the thousands of inserts
        // would be committed separately.
        db->execute("BEGIN");
        for (int64_t identifier : identifiers()) {
            // Lent reset with its parameters cleared: an unbound parameter inserts NULL.
            auto insert = db->cachedStatement("INSERT INTO rows VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            // The remainder decides which columns are NULL or empty. Identifier 1001 gives n = 1:
            // number 1000003, amount 0.125, name "payee é 1", an empty blob, loose 1.25, not
            // deleted. Negative identifiers give negative remainders.
            int64_t n = identifier % 1000;
            insert->bindInt64(identifier, 1);
            if (n % 5 != 0) insert->bindInt64(n * 1000003, 2);
            if (n % 6 != 0) insert->bindDouble(static_cast<double>(n) / 8.0, 3);
            if (n % 7 != 0) insert->bindText(n % 3 == 0 ? "" : "payee \xc3\xa9 " + std::to_string(n), 4);
            if (n % 4 != 0) insert->bindData(n % 8 == 1 ? Bytes() : Bytes(8, static_cast<uint8_t>(n)), 5);
            bindLoose(*insert, n);
            insert->bindBool(n % 11 == 0, 7);
            insert->step();
        }
        db->execute("COMMIT");
    }

    using Bytes = std::vector<uint8_t>;

    static std::vector<int64_t> identifiers() {
        std::vector<int64_t> all = {std::numeric_limits<int64_t>::min(), -5, 0};
        for (int64_t identifier = 1; identifier <= 7000; ++identifier)
            if (identifier % 97 != 0) all.push_back(identifier);
        for (int64_t identifier :
             {int64_t{8191}, int64_t{8192}, int64_t{1} << 40, std::numeric_limits<int64_t>::max()})
            all.push_back(identifier);
        return all;
    }

    // Cycles through integer, real, text and blob. A remainder of 4 or below zero binds nothing,
    // which leaves NULL.
    static void bindLoose(ZuSqliteStatement& insert, int64_t n) {
        switch (n % 5) {
        case 0:
            insert.bindInt64(n, 6);
            break;
        case 1:
            insert.bindDouble(static_cast<double>(n) + 0.25, 6);
            break;
        case 2:
            insert.bindText("loose " + std::to_string(n), 6);
            break;
        case 3:
            insert.bindData(Bytes{'b', 'l'}, 6);
            break;
        default:
            break;
        }
    }

    std::vector<Row> read(ZuSqliteStatement& statement, int& stepped) {
        stepped = 0;
        sqlite3_trace_v2(db->rawDatabaseHandle(), SQLITE_TRACE_ROW, countRows, &stepped);
        std::vector<Row> rows;
        while (statement.step())
            rows.push_back(rowOf(statement));
        // The trace holds the address of the caller's counter, so it is taken off before that
        // counter can go out of scope.
        sqlite3_trace_v2(db->rawDatabaseHandle(), 0, nullptr, nullptr);
        return rows;
    }

    // Goes through the same read() as plainRows, so the two results can be compared row by row.
    std::vector<Row> readAhead(int& stepped) {
        auto statement = db->createStatement(kAll);
        statement->readAhead(kKinds, kRange, 7000);
        return read(*statement, stepped);
    }

    std::vector<Row> plainRows() {
        auto statement = db->createStatement(kAll);
        int stepped = 0;
        return read(*statement, stepped);
    }

    ScratchFolder folder;
    std::shared_ptr<ZuSqlite> db = ZuSqlite::create(folder.file("rows.fkdatabase"));
};

TEST_F(ZuSqliteReadAheadTest, TheThreadsGiveTheRowsAndValuesOfAPlainRead) {
    auto plain = plainRows();
    // Of 6935 inserted rows about one in eleven is marked deleted, so over 6000 remain. The check
    // keeps the comparison from passing on a nearly empty table.
    ASSERT_GT(plain.size(), 6000u);
    int stepped = 0;
    EXPECT_EQ(readAhead(stepped), plain);
    EXPECT_EQ(stepped, 1); // the connection's own first row, which holds writers off
}

// Another connection would miss the rows that the transaction has not committed.
TEST_F(ZuSqliteReadAheadTest, InsideATransactionTheConnectionReadsItself) {
    db->execute("BEGIN");
    // deleted is given as 0 because a NULL would fail the filter, and the row would then be
    // missing from both reads.
    db->execute("INSERT INTO rows (identifier, number, deleted) VALUES (7500, 1, 0)");
    auto plain = plainRows();
    int stepped = 0;
    EXPECT_EQ(readAhead(stepped), plain);
    EXPECT_EQ(stepped, static_cast<int>(plain.size()));
    db->execute("COMMIT");
}

TEST_F(ZuSqliteReadAheadTest, AFileTheThreadsCannotOpenIsReadByTheConnectionItself) {
    auto plain = plainRows();
    // On POSIX systems the open connection goes on reading the removed file through its
    // descriptor, while opening the path anew fails.
    std::filesystem::remove(folder.file("rows.fkdatabase"));
    int stepped = 0;
    EXPECT_EQ(readAhead(stepped), plain);
    EXPECT_EQ(stepped, static_cast<int>(plain.size()));
}

// Left midway, the statement stops the threads and lets go of its read, so that a writer can commit;
// stepped again, it reads from the start by itself.
TEST_F(ZuSqliteReadAheadTest, AStatementResetMidwayStopsTheThreadsAndReadsAgainByItself) {
    auto plain = plainRows();
    auto statement = db->createStatement(kAll);
    statement->readAhead(kKinds, kRange, 7000);
    // Stops well short of the more than 6000 rows, so there is still reading left to break off.
    for (int row = 0; row < 3000; ++row)
        ASSERT_TRUE(statement->step());
    statement->reset();
    auto writer = ZuSqlite::open(folder.file("rows.fkdatabase"));
    writer->execute("UPDATE rows SET name = 'changed' WHERE identifier = 1");
    int stepped = 0;
    auto rows = read(*statement, stepped);
    // Reading ahead does not resume after a reset: the connection steps each row itself.
    EXPECT_EQ(stepped, static_cast<int>(plain.size()));
    auto first = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row[0] == "1"; });
    ASSERT_NE(first, rows.end());
    // The quotes come from shown() and are not part of the stored name.
    EXPECT_EQ((*first)[3], "'changed'");
    EXPECT_EQ(rows.size(), plain.size());
}

TEST_F(ZuSqliteReadAheadTest, AColumnReadAsAnotherKindRaises) {
    auto statement = db->createStatement(kAll);
    statement->readAhead(kKinds, kRange, 7000);
    ASSERT_TRUE(statement->step());
    EXPECT_THROW(statement->int64Value(3), InternalInconsistencyException);
    EXPECT_THROW(statement->textValue(0), InternalInconsistencyException);
    // The two refusals leave the row readable. Ordered by identifier, the least one comes first.
    EXPECT_EQ(statement->int64Value(0), std::numeric_limits<int64_t>::min());
}
} // namespace
