// Saving 100,000 new transactions through the record layer in one database transaction, and finding
// 10,000 of them by identifier, against plain prepared statements over the same rows.
#include "BenchTimer.h"
#include "FKDMigrationHandler.h"
#include "FKDTransaction.h"
#include "ScratchDatabase.h"
#include "ZuSqliteStatement.h"
#include "ZuTransaction.h"

#include <vector>

namespace {
// With kFinds this sets the stride of the finds: 100,000 / 10,000 = 10, so identifiers 10, 20 and
// so on up to 100,000 are asked for.
constexpr int kRows = 100000;
constexpr int kFinds = 10000;

// Clears the rows and the records' existingObjects() together, so that a run starts with neither
// rows nor registered records of the run before.
void emptyTable(ScratchDatabase& scratch) {
    scratch.database()->execute("DELETE FROM transactions");
    FKDTransaction::existingObjects().clear();
}

// Binds what a saved record binds: every column, the nil texts and blobs left NULL.
void plainInserts(ScratchDatabase& scratch) {
    // Declared before the statement, so the statement is destroyed first and the transaction spans
    // every insert.
    ZuTransaction transaction;
    auto insert = scratch.database()->createStatement(FKDTransaction::entityDescription().insertText);
    for (int i = 0; i < kRows; ++i) {
        insert->reset();
        // The last two bytes hold the low 16 bits of i, high byte first: i = 258 ends in 1, 2.
        insert->bindData(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, uint8_t(i >> 8), uint8_t(i)}, 1);
        insert->bindInt(0, 2);
        insert->bindDouble(i * 0.01, 3);
        insert->bindText("memo", 4);
        insert->bindText("Payee", 5);
        insert->bindDate(Date(i * 60.0), 6);
        for (int parameter : {8, 9, 11, 12, 14})
            insert->bindInt(0, parameter);
        insert->bindBool(false, 13);
        insert->bindDouble(0.0, 10);
        for (int parameter : {19, 20, 21, 22, 26})
            insert->bindInt64(0, parameter);
        insert->bindInt64(INT64_MAX, 23);
        insert->bindBool(false, 24);
        insert->bindBool(true, 25);
        insert->step();
    }
}

void recordSaves() {
    ZuTransaction transaction;
    for (int i = 0; i < kRows; ++i) {
        // Amount, memo, payee and date match what plainInserts binds for the same i, so both sides
        // store like values.
        auto t = FKDTransaction::create({{"amount", i * 0.01},
                                         {"memo", "memo"},
                                         {"payeeName", "Payee"},
                                         {"date", Date(i * 60.0)},
                                         {"modified", true}});
        t->save();
    }
}

void plainFinds(ScratchDatabase& scratch) {
    auto find = scratch.database()->createStatement(FKDTransaction::entityDescription().findText);
    for (int i = 1; i <= kFinds; ++i) {
        find->reset();
        find->bindInt64(i * (kRows / kFinds), 23);
        find->step();
        (void)find->doubleValue(3);
    }
}

void recordFinds() {
    // Without this, a later run could meet records that an earlier one had left registered.
    FKDTransaction::existingObjects().clear();
    for (int i = 1; i <= kFinds; ++i)
        (void)FKDTransaction::find(i * (kRows / kFinds))->amount();
}
} // namespace

int main() {
    ScratchDatabase scratch;
    // Must come before the runs, since emptyTable already needs the transactions table.
    FKDMigrationHandler::migrate();
    auto [recordInsert, plainInsert] = bestAlternating(
        5,
        [&] {
            emptyTable(scratch);
            recordSaves();
        },
        [&] {
            emptyTable(scratch);
            plainInserts(scratch);
        });
    // Runs after the inserts because both finds look up the rows that the last insert run left in
    // the table.
    auto [recordFind, plainFind] = bestAlternating(
        5, [&] { recordFinds(); }, [&] { plainFinds(scratch); });
    report("save 100,000 new transactions", recordInsert, plainInsert, 3.0);
    report("find 10,000 transactions by identifier", recordFind, plainFind, 3.0);
    // The exit status is 0 whatever the figures, so a ratio above 3.0 does not fail the run.
    return 0;
}
