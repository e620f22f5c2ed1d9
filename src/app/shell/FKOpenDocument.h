#pragma once

#include "FKDesktopDocument.h"
#include "ZuLockFile.h"

#include <memory>
#include <string>

// The open database: its lock, taken first, and its document. Members die in reverse order: the
// document first, the lock last, so that no other program opens the file while the connection is open.
struct FKOpenDocument {
    explicit FKOpenDocument(const std::string& databasePath) : lock(FKLockFileForPath(databasePath)) {}

    ZuLockFile lock;
    std::unique_ptr<FKDesktopDocument> document;
};
