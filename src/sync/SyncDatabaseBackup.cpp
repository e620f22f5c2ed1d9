#include "SyncDatabaseBackup.h"

#include "AtomicFile.h"
#include "PrivateTempFolder.h"
#include "SyncFileOperations.h"

#include <filesystem>

// Two devices of one user name have databases of one file name, so the user folder is in the name.
std::string SyncDatabaseBackup::backupPath(const std::string& databasePath) {
    std::filesystem::path path(databasePath);
    return PrivateTempFolder::shared().path() + "/FenmarkBackup/" + path.parent_path().filename().string() +
           "-" + path.filename().string();
}

void SyncDatabaseBackup::backupDataBase(const std::string& databasePath) {
    std::string backup = backupPath(databasePath);
    AtomicFile::makePrivateDirectory(std::filesystem::path(backup).parent_path().string());
    if (SyncFileOperations::exists(databasePath))
        SyncFileOperations::copy(databasePath, backup);
    else
        std::filesystem::remove(backup);
}

void SyncDatabaseBackup::revertDatabase(const std::string& databasePath) {
    std::string backup = backupPath(databasePath);
    if (!SyncFileOperations::exists(backup)) return;
    AtomicFile::makePrivateDirectory(std::filesystem::path(databasePath).parent_path().string());
    SyncFileOperations::move(backup, databasePath);
}
