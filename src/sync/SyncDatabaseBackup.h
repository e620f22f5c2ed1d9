#pragma once

#include <string>

// The copy of a user's desktop database made before each merge, kept in the process's private
// temporary folder (0700), and put back when the merge fails or the phone cancels afterwards.
class SyncDatabaseBackup {
public:
    // Replaces the backup of that database with a copy of it; without a database file, leaves none.
    static void backupDataBase(const std::string& databasePath);
    static bool hasBackup(const std::string& databasePath);
    // Puts the backup of that database in its place; without a backup, changes nothing.
    static void revertDatabase(const std::string& databasePath);

private:
    static std::string backupPath(const std::string& databasePath);
};
