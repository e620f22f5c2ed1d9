/*
 * Opens a SQLite connection of its own and runs SQL given as text: exec for statements without
 * results, rows and value for queries turned into text, setBlob for bytes bound as a parameter.
 * Being a separate connection, it sees what others have committed and not their open transactions,
 * and its writes have to wait for the usual SQLite locks.
 */
#pragma once

#include <cstdint>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

// Plain SQL on a database file, beside the code under test, to set fixtures up and check results.
class SqlFile {
public:
    explicit SqlFile(const std::string& path) {
        // SQLite creates a missing file, so a mistyped path tends to show up later as a missing
        // table and not here.
        if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    }
    ~SqlFile() { sqlite3_close(_db); }
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        // `sql` may hold several statements; they run in order up to the first that fails, and
        // those before it stay in effect unless the text opened a transaction.
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The message belongs to SQLite and must be freed, so it is copied first for the
            // exception.
            std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text + " in " + sql);
        }
    }
    // Each row as the text of its columns joined by '|' (NULL as "NULL").
    std::vector<std::string> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(_db)) + " in " + sql);
        std::vector<std::string> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            // A row of 7, NULL and 'a' becomes "7|NULL|a". A text value "NULL" looks the same as a
            // real NULL.
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i) row += '|';
                auto text = sqlite3_column_text(statement, i);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        return result;
    }
    // The first row with all its columns joined, not just the first column; no rows and a single
    // empty text both give "".
    std::string value(const std::string& sql) {
        auto all = rows(sql);
        return all.empty() ? "" : all.front();
    }
    void setBlob(const std::string& sql, const std::vector<uint8_t>& blob) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr);
        // The blob goes to the first parameter, so `sql` needs a placeholder for it.
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        // A statement that failed to prepare is null: stepping it returns an error and finalizing
        // it does nothing, so this check catches that case too. An update that matches no row
        // still counts as done.
        if (rc != SQLITE_DONE) throw std::runtime_error("cannot run " + sql);
    }

private:
    sqlite3* _db = nullptr;
};
