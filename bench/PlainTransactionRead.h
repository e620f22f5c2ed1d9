#pragma once

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <vector>

// Every transaction row of a file, read the plainest way (one prepared statement into plain structs):
// the baseline of the benches that open a document. The number of rows read.
inline size_t plainTransactionRead(const std::string& path) {
    struct PlainRow {
        int64_t identifier;
        double amount;
        double date;
        int64_t status;
        std::string payee;
        std::string memo;
        int64_t category;
        int64_t type;
    };
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT identifier, amount, date, status, payee_name, memo, category_id, type_id FROM "
                       "transactions WHERE deleted = 0",
                       -1, &statement, nullptr);
    std::vector<PlainRow> rows;
    auto text = [&](int column) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_double(statement, 1),
                        sqlite3_column_double(statement, 2), sqlite3_column_int64(statement, 3), text(4),
                        text(5), sqlite3_column_int64(statement, 6), sqlite3_column_int64(statement, 7)});
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows.size();
}
