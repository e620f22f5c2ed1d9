#include "SyncDatabaseBackup.h"

#include "AtomicFile.h"
#include "PrivateTempFolder.h"
#include "SafePath.h"
#include "SyncFileOperations.h"

#include <filesystem>

namespace {
// A file name's limit (255 bytes), less the room the atomic copy's temporary name needs around it.
constexpr size_t kMaxBackupNameLength = 240;
} // namespace

// Two devices of one user name have databases of one file name, so the user folder is in the name.
std::string SyncDatabaseBackup::backupPath(const std::string& databasePath) {
    std::filesystem::path path(databasePath);
    std::string name = path.parent_path().filename().string() + "-" + path.filename().string();
    return PrivateTempFolder::shared().path() + "/FenmarkBackup/" +
           SafePath::shortened(name, kMaxBackupNameLength);
}

void SyncDatabaseBackup::backupDataBase(const std::string& databasePath) {
    std::string backup = backupPath(databasePath);
    AtomicFile::makePrivateDirectory(std::filesystem::path(backup).parent_path().string());
    if (SyncFileOperations::exists(databasePath))
        SyncFileOperations::copy(databasePath, backup);
    else
        std::filesystem::remove(backup);
}

bool SyncDatabaseBackup::hasBackup(const std::string& databasePath) {
    return SyncFileOperations::exists(backupPath(databasePath));
}

void SyncDatabaseBackup::revertDatabase(const std::string& databasePath) {
    if (!hasBackup(databasePath)) return;
    std::string backup = backupPath(databasePath);
    AtomicFile::makePrivateDirectory(std::filesystem::path(databasePath).parent_path().string());
    SyncFileOperations::move(backup, databasePath);
}
