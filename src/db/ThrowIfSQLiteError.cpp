#include "ThrowIfSQLiteError.h"

#include "Localized.h"
#include "ZuException.h"

#include <sqlite3.h>

void ThrowIfSQLiteError(int resultCode, sqlite3* handle) {
    if (resultCode < 1 || resultCode > 99) return;
    std::string reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(resultCode);
    if (resultCode == SQLITE_BUSY)
        reason = localized("The database is in use by another program") + " (" + reason + ").";
    throw ZuException(reason, resultCode);
}
