// Merging a handheld database of 10,000 and of 20,000 changed or new transactions into a desktop
// database of 100,000 transactions: at most 3 s for 10,000, and 20,000 at most 2.2 times as long.
#include "BenchTimer.h"
#include "FKDMigrationHandler.h"
#include "HandheldDatabase.h"
#include "ScratchFolder.h"
#include "SyncFileOperations.h"
#include "SyncLogicClass.h"
#include "ZuSqlite.h"

#include <cctype>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace {
// Merge time is measured on files generated with SQL, so every run meets the same rows. The
// desktop database is built once as a template, and a handheld one is built for each size. Every
// run then copies both and times only opening the received copy and merging it into the desktop
// copy. The best run of each size goes to main, which sets the larger merge against the smaller.
constexpr int kDesktopTransactions = 100000;

// Every statement must end in a semicolon and hold none inside a literal, because the text is cut
// at each one. Without a last semicolon, find returns npos, end + 1 wraps to 0 and the loop starts
// again from the first statement.
void makeDatabase(const std::string& path, int version, const std::string& sql) {
    auto database = ZuSqlite::create(path);
    ZuSqlite::setDefaultDatabase(database);
    FKDMigrationHandler::migrateTo(version);
    ZuSqlite::setDefaultDatabase(nullptr);
    database->execute("BEGIN");
    for (size_t start = 0; start < sql.size();) {
        size_t end = sql.find(';', start);
        database->execute(sql.substr(start, end - start));
        start = end + 1;
        // Skipping the line breaks after a semicolon lets the loop end at the text's last newline
        // instead of executing it as a statement.
        while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])))
            ++start;
    }
    database->execute("COMMIT");
}

// Both sides insert these rows with the same uids, and every generated transaction refers to
// account 1 and category 1.
const char* const kShared = R"(
INSERT INTO currencies VALUES (1, '$', 1, 1.0, 0, 0);
INSERT INTO accounts (identifier, uid, name, currency_id, deleted, modified) VALUES (1, X'0100000000000001', 'Checking', 1, 0, 0);
INSERT INTO categories (identifier, uid, name, deleted, modified) VALUES (1, X'0200000000000001', 'Food', 0, 0);
)";

// Every seventh transaction is marked modified, and every fifth has a split, 20,000 in all.
std::string desktopRows() {
    return kShared + fmt::format(R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {0})
INSERT INTO transactions (identifier, uid, memo, amount, kind, account_id, category_id, deleted, modified, date)
    SELECT i, CAST(printf('D%07d', i) AS BLOB), 'desktop', i * 0.01, 0, 1, 1, 0, i % 7 = 0, i * 60 FROM n;
WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL SELECT i + 5 FROM n WHERE i < {0})
INSERT INTO splits (amount, memo, split_index, category_id, transaction_id, deleted, modified)
    SELECT 1.0, 'desktop split', 0, 1, i, 0, 0 FROM n;
)",
                                 kDesktopTransactions);
}

// Half of the rows change desktop transactions spread over the file, half are new with a split each.
std::string handheldRows(int rows) {
    // For 10,000 rows the stride is 100,000 / 5,000 = 20, so the changed uids run D0000020,
    // D0000040 up to D0100000, and rows 5,001 to 10,000 get new N uids.
    return kShared + fmt::format(R"(
INSERT INTO settings (name, value, deleted, modified) VALUES ('HHDeviceName', CAST('Bench' AS BLOB), 0, 0),
    ('HHDeviceUniqueSerial', CAST('B1' AS BLOB), 0, 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {0})
INSERT INTO transactions (identifier, uid, memo, amount, kind, account_id, category_id, deleted, modified, date)
    SELECT i, CAST(printf('D%07d', i * {1}) AS BLOB), 'phone', i * 0.02, 0, 1, 1, 0, 1, i * 60 FROM n;
WITH RECURSIVE n(i) AS (SELECT {0} + 1 UNION ALL SELECT i + 1 FROM n WHERE i < {2})
INSERT INTO transactions (identifier, uid, memo, amount, kind, account_id, category_id, deleted, modified, date)
    SELECT i, CAST(printf('N%07d', i) AS BLOB), 'new', i * 0.03, 0, 1, 1, 0, 1, i * 60 FROM n;
WITH RECURSIVE n(i) AS (SELECT {0} + 1 UNION ALL SELECT i + 1 FROM n WHERE i < {2})
INSERT INTO splits (amount, memo, split_index, category_id, transaction_id, deleted, modified)
    SELECT 2.0, 'phone split', 0, 1, i, 0, 1 FROM n;
)",
                                 rows / 2, kDesktopTransactions / (rows / 2), rows);
}

// The desktop template must already exist.
double mergeMilliseconds(const ScratchFolder& folder, int rows) {
    std::string desktopTemplate = folder.file("desktop-template.db"),
                handheldTemplate = folder.file("handheld.db");
    // Both sizes use this path, so the previous size's file has to go first.
    std::filesystem::remove(handheldTemplate);
    makeDatabase(handheldTemplate, 18, handheldRows(rows));
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        // The merge changes its files, so each run needs fresh copies, made outside the timing.
        SyncFileOperations::copy(desktopTemplate, folder.file("desktop.db"));
        SyncFileOperations::copy(handheldTemplate, folder.file("received.db"));
        best = std::min(best, bestMilliseconds(1, [&] {
                            SyncLogicClass(*HandheldDatabase::open(folder.file("received.db")),
                                           folder.file("desktop.db"))
                                .merge(0);
                        }));
    }
    return best;
}
} // namespace

int main() {
    ScratchFolder folder;
    makeDatabase(folder.file("desktop-template.db"), 19, desktopRows());
    double tenThousand = mergeMilliseconds(folder, 10000);
    double twentyThousand = mergeMilliseconds(folder, 20000);
    std::printf("%-40s %9.1f ms   limit 3000 ms %s\n", "merge 10,000 rows into 100,000", tenThousand,
                tenThousand <= 3000 ? "ok" : "OVER");
    // Twice the rows at a steady cost per row would give 2.0.
    report("merge 20,000 rows against 10,000", twentyThousand, tenThousand, 2.2);
    return 0;
}
