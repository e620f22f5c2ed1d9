#pragma once

#include "FKError.h"

#include <functional>

class ZuSqlite;

// Brings the default database to the current schema, the one the handheld shares.
class FKDMigrationHandler {
public:
    static constexpr int kCurrentVersion = 19;
    // Files older than this cannot be migrated.
    static constexpr int kOldestMigratableVersion = 18;
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    static constexpr int kErrorCode = -1;

    // Loads the default records into a new file; the document that opens the file supplies it.
    using DefaultRecordsLoader = std::function<void()>;

    // Migrates the default database to kCurrentVersion inside one database transaction; a file at that
    // version is only read, and a foreign one (isForeign) is refused like a version. A failing
    // statement rolls everything back and answers false with an error (domain kErrorDomain, code
    // kErrorCode, the failure's reason as description) in `error` when given; a refused version answers
    // false with no error. After a successful migration runs `loadDefaultRecords` when given (the
    // opener gives it for a new file) in the same transaction; its exceptions roll back and pass on.
    static bool migrate(FKError* error = nullptr, const DefaultRecordsLoader& loadDefaultRecords = {});
    // The version steps up to `version` on the default database; false, with nothing written, for a
    // foreign file or one older than kOldestMigratableVersion or newer than `version`.
    static bool migrateTo(int version);
    // The file holds schema objects but is not ours: it has no schema_info, or, at a version we could
    // migrate, a table we do not know. An empty file is not foreign. Raises "SQLite Exception" for a
    // file that is no database.
    static bool isForeign(ZuSqlite& database);

private:
    static bool isCurrent(ZuSqlite& database);
};
