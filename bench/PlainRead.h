#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

// The baseline of opening a file: every column of every row of every table, each read as the type it
// holds; texts and blobs are touched through their length. The number of values touched.
inline size_t plainRead(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> tables;
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &names, nullptr);
    while (sqlite3_step(names) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    size_t touched = 0;
    for (const auto& table : tables) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &rows, nullptr);
        int columns = sqlite3_column_count(rows);
        while (sqlite3_step(rows) == SQLITE_ROW)
            for (int i = 0; i < columns; ++i)
                switch (sqlite3_column_type(rows, i)) {
                case SQLITE_INTEGER:
                    touched += static_cast<size_t>(sqlite3_column_int64(rows, i)) & 1;
                    break;
                case SQLITE_FLOAT:
                    touched += sqlite3_column_double(rows, i) > 0;
                    break;
                case SQLITE_TEXT:
                    touched += sqlite3_column_text(rows, i) ? sqlite3_column_bytes(rows, i) : 0;
                    break;
                case SQLITE_BLOB:
                    touched += sqlite3_column_blob(rows, i) ? sqlite3_column_bytes(rows, i) : 0;
                    break;
                default:
                    break;
                }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return touched;
}
