#pragma once

#include <memory>

class ZuSqlite;

// Holds back the record notifications and property changes of a connection while it lives; scopes
// nest, and the end of the outermost one delivers what they held, merged (ZuPendingChanges). Bulk
// work (imports, merges, actions on many rows) runs in one, so that observers refresh once.
class ZuChangeScope {
public:
    // On the default database (InternalInconsistencyException "default database not set").
    ZuChangeScope();
    explicit ZuChangeScope(std::shared_ptr<ZuSqlite> database);
    // Never throws: an observer's exception during the delivery is logged.
    ~ZuChangeScope();
    ZuChangeScope(const ZuChangeScope&) = delete;
    ZuChangeScope& operator=(const ZuChangeScope&) = delete;

private:
    std::shared_ptr<ZuSqlite> _database;
};
