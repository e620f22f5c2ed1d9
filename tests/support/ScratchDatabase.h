#pragma once

#include "ZuSqlite.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

// A database file in a private folder of its own, made the default database for one test and removed
// with its folder at the end.
class ScratchDatabase {
public:
    ScratchDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fenmark-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        _database = ZuSqlite::create(path());
        ZuSqlite::setDefaultDatabase(_database);
    }
    ~ScratchDatabase() {
        ZuSqlite::setDefaultDatabase(nullptr);
        ZuSqlite::setSyncDatabase(nullptr);
        _database.reset();
        std::filesystem::remove_all(_folder);
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    std::string path() const { return (_folder / "user.fkdatabase").string(); }
    std::string file(const std::string& name) const { return (_folder / name).string(); }
    const std::shared_ptr<ZuSqlite>& database() const { return _database; }

private:
    std::filesystem::path _folder;
    std::shared_ptr<ZuSqlite> _database;
};
