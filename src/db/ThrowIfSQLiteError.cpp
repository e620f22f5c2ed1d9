/*
 * Turns SQLite result codes into exceptions; the handle form only fetches the connection's message
 * and leaves the throwing to the string form.
 */
#include "ThrowIfSQLiteError.h"

#include "Localized.h"
#include "ZuException.h"

#include <sqlite3.h>

void ThrowIfSQLiteError(int resultCode, sqlite3* handle) {
    if (resultCode < 1 || resultCode > 99) return;
    // Without a handle the message is empty, and the other overload uses SQLite's general text for
    // the code.
    ThrowIfSQLiteError(resultCode, handle ? sqlite3_errmsg(handle) : "");
}

void ThrowIfSQLiteError(int resultCode, const std::string& message) {
    if (resultCode < 1 || resultCode > 99) return;
    std::string reason = message.empty() ? sqlite3_errstr(resultCode) : message;
    if (resultCode == SQLITE_BUSY)
        reason = localized("The database is in use by another program") + " (" + reason + ").";
    throw ZuException(reason, resultCode);
}
