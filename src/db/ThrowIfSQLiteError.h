#pragma once

#include <string>

struct sqlite3;

// Raises ZuException ("SQLite Exception") with the handle's current error message for a result code
// from 1 to 99; OK (0), ROW (100) and DONE (101) pass. A busy database says so in the user's words,
// SQLite's message in brackets.
void ThrowIfSQLiteError(int resultCode, sqlite3* handle);
// The same with a message taken from a connection before; an empty one is the result code's own.
void ThrowIfSQLiteError(int resultCode, const std::string& message);
