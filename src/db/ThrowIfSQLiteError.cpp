#include "ThrowIfSQLiteError.h"

#include "ZuException.h"

#include <sqlite3.h>

void ThrowIfSQLiteError(int resultCode, sqlite3* handle) {
    if (resultCode < 1 || resultCode > 99) return;
    throw ZuException(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(resultCode), resultCode);
}
