#pragma once

#include "HandheldDatabase.h"

#include <functional>
#include <memory>
#include <string>

class ZuSqlite;

// One merge of a received handheld database with the desktop database of its user, in one of three
// modes. While it lives the handheld connection is the sync database and, once opened, its own
// desktop connection the default database; both are let go when it goes.
class SyncLogicClass {
public:
    enum Mode { kMerge = 0, kHandheldReplacesDesktop = 1, kDesktopReplacesHandheld = 2 };
    // The merge's result codes, as the Wi-Fi server reports them to the phone.
    static constexpr int kMerged = 0;
    static constexpr int kDesktopCreated = 4;
    static constexpr int kPasswordsDiffer = -1;

    // `beforeReplacing` runs just before the desktop file is replaced by another (mode 1), so that
    // whoever has it open can let go of it first.
    SyncLogicClass(
        HandheldDatabase handheld, std::string desktopDBPath, std::function<void()> beforeReplacing = [] {});
    ~SyncLogicClass();
    SyncLogicClass(const SyncLogicClass&) = delete;
    SyncLogicClass& operator=(const SyncLogicClass&) = delete;

    // Creates the desktop database from the handheld's when there is none (or in mode 1), else merges
    // or replaces; refuses when the two password cribs differ. Writes on the desktop happen in one SQL
    // transaction; afterwards the handheld file holds the database that goes back to the phone.
    int merge(int mode);

    // 0 when both files carry the same crib or neither has one, else -1.
    int checkForSamePassword();
    // The desktop file holds what this merge wrote: its transaction committed, or the phone's file
    // took its place. Before that, a failure has left the desktop file as it was.
    bool desktopChanged() const { return _desktopChanged; }

private:
    void setDesktopDB(const std::string& path);
    void performiPhoneSync(int mode);
    void replaceDesktopWithHandheld();
    void writeDesktopBack(int mode);
    void migrateDesktop();
    void syncTables();
    void synchronizeSettingTable();
    void synchronizeNameDeviceID();
    static void cleanUpDB(ZuSqlite& database);
    static void clearModifiedFromDB(ZuSqlite& database);

    HandheldDatabase _handheld;
    std::shared_ptr<ZuSqlite> _desktopDataBase;
    std::string _desktopDBPath;
    std::function<void()> _beforeReplacing;
    bool _desktopChanged = false;
};
