/*
 * Ties beginChanges and endChanges to an object's lifetime, sharing ownership of the connection so
 * that it is still there at the end.
 */
#include "ZuChangeScope.h"

#include "Log.h"
#include "ZuBase.h"
#include "ZuSqlite.h"

#include <exception>

ZuChangeScope::ZuChangeScope() : ZuChangeScope(ZuBase::requireDefaultDatabase()) {}

ZuChangeScope::ZuChangeScope(std::shared_ptr<ZuSqlite> database) : _database(std::move(database)) {
    _database->beginChanges();
}

ZuChangeScope::~ZuChangeScope() {
    // An exception leaving a destructor would end the program.
    try {
        _database->endChanges();
    } catch (const std::exception& error) {
        logWarning(std::string("delivering held-back changes failed: ") + error.what());
    }
}
