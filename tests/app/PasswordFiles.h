#pragma once

#include "FKDMigrationHandler.h"
#include "FKPasswordCrib.h"
#include "ZuSqlite.h"

#include <string>

// A user database at `path`, protected by `password` unless it is empty; the default database is
// left as it was.
inline void makeUserDatabase(const std::string& path, const std::string& password) {
    auto previous = ZuSqlite::defaultDatabase();
    ZuSqlite::setDefaultDatabase(ZuSqlite::create(path));
    FKDMigrationHandler::migrate();
    if (!password.empty()) FKPasswordCrib::setPassword(password);
    ZuSqlite::setDefaultDatabase(previous);
}
