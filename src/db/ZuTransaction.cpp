#include "ZuTransaction.h"

#include "InternalInconsistencyException.h"
#include "Log.h"
#include "ZuBase.h"
#include "ZuChangeScope.h"
#include "ZuSqlite.h"

#include <exception>
#include <sqlite3.h>

ZuTransaction::ZuTransaction()
    : _zusqlite(ZuBase::requireDefaultDatabase()), _uncaughtExceptions(std::uncaught_exceptions()) {
    // A write lock from the start: a transaction that read first could not wait for one later, since
    // SQLite then fails at once rather than risk a deadlock.
    _zusqlite->execute("BEGIN IMMEDIATE");
}

ZuTransaction::~ZuTransaction() {
    if (_rolledBack || _committed) return;
    try {
        if (std::uncaught_exceptions() > _uncaughtExceptions)
            rollback();
        else
            commit();
    } catch (const std::exception& error) {
        logWarning(std::string("ending database transaction failed: ") + error.what());
        try {
            rollback();
        } catch (const std::exception& rollbackError) {
            logWarning(std::string("rolling back database transaction failed: ") + rollbackError.what());
        }
    }
}

void ZuTransaction::commit() {
    assertThat(!_rolledBack, "commit after rollback");
    if (_committed) return;
    _zusqlite->execute("COMMIT");
    _committed = true;
}

void ZuTransaction::rollback() {
    if (_rolledBack || _committed) return;
    _rolledBack = true;
    // SQLite itself rolls back after some failures (a full disk, for one); nothing is left to undo then.
    if (!sqlite3_get_autocommit(_zusqlite->rawDatabaseHandle())) _zusqlite->execute("ROLLBACK");
}

void ZuTransaction::runWhole(const std::function<void()>& work, const std::function<void()>& reread) {
    ZuChangeScope changes;
    try {
        ZuTransaction transaction;
        work();
        transaction.commit();
    } catch (...) {
        reread();
        throw;
    }
}
