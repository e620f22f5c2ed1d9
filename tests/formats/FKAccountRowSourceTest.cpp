/*
 * Holds two ways of exporting an account against each other: one from its transaction objects, one
 * from its database rows. A generated household, made more irregular by SQL updates, is exported
 * both ways as QIF and CSV, with and without a date range. The results, failure texts and file
 * contents must agree byte for byte, also when a stored value does not fit the export. Neither way
 * is compared with fixed text here, so a mistake common to both would not show.
 */
#include "FKExporter.h"

#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "PVDateRange.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {
// What the generated household lacks, written into its rows: split memos with a quote, a line break
// and accented letters, payees beyond a record's width, pending reconciles, a category that has no row,
// deleted splits, and templates among the register transactions.
const char* const kVariety[] = {
    "UPDATE splits SET memo = 'part \"' || identifier || '\"' || char(10) || 'été' WHERE identifier % 3 = 0",
    "UPDATE splits SET deleted = 1 WHERE identifier % 11 = 0",
    "UPDATE transactions SET payee_name = 'Payee ' || identifier || ' ' || substr(hex(zeroblob(60)), 1, 80) "
    "WHERE identifier % 13 = 0",
    "UPDATE transactions SET pending_reconcile = 1 WHERE identifier % 7 = 0",
    "UPDATE transactions SET category_id = 99999 WHERE identifier % 97 = 0",
    "UPDATE transactions SET kind = 1 WHERE identifier % 89 = 0",
    "UPDATE transactions SET memo = 'line' || char(13) || 'break' WHERE identifier % 17 = 0",
};

// The test parameter is the seed of the generated household, so each test runs on several sets of
// data.
class FKAccountRowSourceTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        {
            // The inner scope closes the document after the changes. The tests then work on one
            // reopened from disk, which has to read the altered rows instead of objects left from
            // generating them.
            FKDocumentDatabase document(path());
            // The generator is given no document, so it is called while the one above is open.
            FKHouseholdGenerator::generate(1500, 4, GetParam());
            for (const char* text : kVariety)
                document.database()->execute(text);
        }
        _document = std::make_unique<FKDocumentDatabase>(path(), FKDocumentDatabase::Intent::OpenExisting);
    }
    std::string path() const { return _folder.file("h.fkdatabase"); }

    // The file the transactions' records give and the one the account's rows give, each with its
    // result and failure text.
    std::pair<std::string, std::string> bothExports(const FKDAccount::Pointer& account, bool csv,
                                                    const std::optional<PVDateRange>& range,
                                                    const FKFileFormats& formats = {1, 0}) {
        // One exporter gets transaction objects that the account has already cut to the range; the
        // other gets the account and the range and has to choose the same transactions itself.
        FKExporter records(_folder.file("records"), csv,
                           range ? account->transactionsInDateRange(*range) : account->transactions());
        FKExporter rows(_folder.file("rows"), csv, account, range);
        int fromRecords = records.exportTransactions(formats), fromRows = rows.exportTransactions(formats);
        // The result code comes first, so a caller can tell a refused export by a leading "-1". A
        // refused export leaves its file as it was, so the text read then may be that of the
        // account exported before; as both files were equal after that one, the comparison still
        // holds.
        return {std::to_string(fromRecords) + records.failure().value_or("") + _folder.read("records"),
                std::to_string(fromRows) + rows.failure().value_or("") + _folder.read("rows")};
    }

    // Declared before the document, so it is destroyed after it and the folder outlives the open
    // database.
    ScratchFolder _folder;
    std::unique_ptr<FKDocumentDatabase> _document;
};

TEST_P(FKAccountRowSourceTest, RowsExportTheSameBytesAsTheRecords) {
    // Whole days at both ends, so transactions late on 31 December are inside.
    const PVDateRange range(PVDateRange::startOfDayOn(2024, 1, 1), PVDateRange::endOfDayOn(2024, 12, 31));
    for (const auto& account : FKDAccount::accounts())
        for (bool csv : {false, true}) {
            auto [records, rows] = bothExports(account, csv, std::nullopt);
            EXPECT_EQ(rows, records) << account->name() << (csv ? " CSV" : " QIF");
            // Format 3 writes the day first and format 1 a decimal comma, so the ranged export
            // covers another pair of formats than the full one.
            auto [inRange, rowsInRange] = bothExports(account, csv, range, {3, 1});
            EXPECT_EQ(rowsInRange, inRange) << account->name() << (csv ? " CSV" : " QIF") << " in 2024";
        }
}

// The same refusal, naming the same transaction, for an amount of a transaction or of a split and for
// a date before 1904 or after 2040.
TEST_P(FKAccountRowSourceTest, AValueTheRecordCannotHoldFailsAsWithRecords) {
    struct Case {
        const char* breaks;
        const char* repairs;
    };
    // The repairs find the row by the broken value itself, which no other row is expected to hold.
    // Each break hits one row, picked among register transactions or splits that are not deleted,
    // since others would not be exported.
    const Case kCases[] = {
        {"UPDATE transactions SET amount = 1e20 WHERE identifier = (SELECT max(identifier) FROM transactions "
         "WHERE kind = 0)",
         "UPDATE transactions SET amount = 1 WHERE amount = 1e20"},
        {"UPDATE splits SET amount = -1e19 WHERE identifier = (SELECT min(identifier) FROM splits WHERE "
         "deleted = 0)",
         "UPDATE splits SET amount = 1 WHERE amount = -1e19"},
        {"UPDATE transactions SET date = -4.8e9 WHERE identifier = (SELECT min(identifier) FROM transactions "
         "WHERE kind = 0)",
         "UPDATE transactions SET date = 0 WHERE date = -4.8e9"},
        {"UPDATE transactions SET date = 3.2e9 WHERE identifier = (SELECT max(identifier) FROM transactions "
         "WHERE kind = 0)",
         "UPDATE transactions SET date = 0 WHERE date = 3.2e9"},
    };
    for (const Case& c : kCases) {
        // The open document is closed before another one opens the same path to break the row, and
        // then reopened. Thus the export meets the value as it loads it, not through objects read
        // earlier.
        _document.reset();
        // The temporary document lives to the end of this statement, so it is closed before the
        // next line opens the path again.
        FKDocumentDatabase(path()).database()->execute(c.breaks);
        _document = std::make_unique<FKDocumentDatabase>(path(), FKDocumentDatabase::Intent::OpenExisting);
        size_t failed = 0;
        for (const auto& account : FKDAccount::accounts()) {
            auto [records, rows] = bothExports(account, false, std::nullopt);
            EXPECT_EQ(rows, records) << account->name();
            // Adds 1 for an account whose export was refused.
            failed += records.starts_with("-1");
        }
        // The broken row belongs to one account, so the others must still export. With 0 the break
        // would have missed and the comparison above would prove nothing.
        EXPECT_EQ(failed, 1u) << c.breaks;
        // Without the repair the value would still be there in the next case and a second account
        // could fail.
        _document->database()->execute(c.repairs);
    }
}

// Fixed seeds keep the households the same from run to run, so a difference can be reproduced.
INSTANTIATE_TEST_SUITE_P(Seeds, FKAccountRowSourceTest, ::testing::Values(1u, 7u, 42u));
} // namespace
