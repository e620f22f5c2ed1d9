#pragma once

#include "EnvironmentScope.h"
#include "FKDMigrationHandler.h"
#include "FKiPhoneSyncController.h"
#include "FakeSyncView.h"
#include "HandheldUsersList.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"
#include "SqlFile.h"
#include "SyncDataFolder.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A home folder of the test's own, a front end on this thread, and the handheld and desktop
// database files of a sync, set up with plain SQL.
class SyncMergeFixture : public ::testing::Test {
protected:
    SyncMergeFixture()
        : home("HOME", folder.path().c_str()), documents("XDG_DOCUMENTS_DIR", nullptr),
          defaults(folder.file("defaults.plist")), controller(view, defaults, mainThread) {
        MainThread::install(&mainThread);
        defaults.setObject(true, kFKShowSyncWizardKey);
        std::filesystem::create_directory(folder.file("received"));
    }
    ~SyncMergeFixture() override { MainThread::install(nullptr); }

    // A database of that schema version (18 is the phone's) holding the rows of `sql`.
    static void makeDatabase(const std::string& path, int version, const std::string& sql) {
        {
            auto database = ZuSqlite::create(path);
            ZuSqlite::setDefaultDatabase(database);
            FKDMigrationHandler::migrateTo(version);
            ZuSqlite::setDefaultDatabase(nullptr);
        }
        if (!sql.empty()) SqlFile(path).exec(sql);
    }
    static std::string deviceSettings(const std::string& name, const std::string& deviceId) {
        return "INSERT INTO settings (name, value, deleted, modified) VALUES ('HHDeviceName', CAST('" + name +
               "' AS BLOB), 0, 0), ('HHDeviceUniqueSerial', CAST('" + deviceId + "' AS BLOB), 0, 0);";
    }

    // The file as the phone sends it.
    std::string handheld(const std::string& sql, const std::string& name = "Ann",
                         const std::string& device = "0A1B") {
        std::filesystem::remove(receivedPath());
        makeDatabase(receivedPath(), 18, deviceSettings(name, device) + sql);
        return receivedPath();
    }
    // The user's desktop database from an earlier sync, with the device in the users list.
    std::string desktop(const std::string& sql, const std::string& name = "Ann",
                        const std::string& device = "0A1B") {
        SyncDataFolder::createUserFolder(name, device);
        std::string path = SyncDataFolder::databasePath(name, device);
        makeDatabase(path, 19, sql);
        HandheldUsersList::registerHandheld(name, device);
        return path;
    }
    std::string receivedPath() const { return folder.file("received/FenmarkDatabase.db"); }
    int receive(int mode = 0) {
        view.mode = mode;
        int result = controller.databaseReceived(receivedPath());
        mainThread.runPending();
        return result;
    }

    ScratchFolder folder;
    EnvironmentScope home, documents;
    RunLoopMainThread mainThread;
    UserDefaults defaults;
    FakeSyncView view;
    FKiPhoneSyncController controller;
};
