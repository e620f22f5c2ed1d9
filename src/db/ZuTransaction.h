#pragma once

#include <functional>
#include <memory>

class ZuSqlite;

// Groups the statements run on the default database while it lives into one SQL transaction. It
// commits when its scope ends normally and rolls back when the scope ends by an exception. Guards do
// not nest: a second one inside an open transaction fails at its "BEGIN".
class ZuTransaction {
public:
    // "BEGIN IMMEDIATE" on the default database, which waits up to the busy time-out for another
    // writer (InternalInconsistencyException "default database not set").
    ZuTransaction();
    // Never throws: a failing "COMMIT" here is logged and rolled back; call commit() to hear of it.
    ~ZuTransaction();
    ZuTransaction(const ZuTransaction&) = delete;
    ZuTransaction& operator=(const ZuTransaction&) = delete;

    // "COMMIT"; a failure raises and leaves the transaction open, so that the guard's end rolls it
    // back. InternalInconsistencyException after rollback().
    void commit();
    // "ROLLBACK" the first time; later calls, and calls after commit(), do nothing.
    void rollback();

    // A user action on many records: `work` runs in one change scope and one transaction, so that a
    // kill leaves all of it or none and observers hear of it once. When it fails, `reread` brings the
    // records in memory back to what the rollback left in the file, and the exception passes on.
    static void runWhole(const std::function<void()>& work, const std::function<void()>& reread);

private:
    std::shared_ptr<ZuSqlite> _zusqlite;
    bool _rolledBack = false;
    bool _committed = false;
    int _uncaughtExceptions;
};
