#pragma once

#include "EnvironmentScope.h"
#include "FKiPhoneSyncController.h"
#include "FakeSyncView.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"
#include "SyncDataFolder.h"
#include "SyncDatabaseBuilders.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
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

    static void makeDatabase(const std::string& path, int version, const std::string& sql) {
        SyncDatabaseBuilders::makeDatabase(path, version, sql);
    }
    static std::string deviceSettings(const std::string& name, const std::string& deviceId) {
        return SyncDatabaseBuilders::deviceSettings(name, deviceId);
    }
    // The file as the phone sends it.
    std::string handheld(const std::string& sql, const std::string& name = "Ann",
                         const std::string& device = "0A1B") {
        SyncDatabaseBuilders::handheld(receivedPath(), sql, name, device);
        return receivedPath();
    }
    std::string desktop(const std::string& sql, const std::string& name = "Ann",
                        const std::string& device = "0A1B") {
        return SyncDatabaseBuilders::desktop(sql, name, device);
    }
    std::string receivedPath() const { return folder.file("received/FenmarkDatabase.db"); }
    // The result the phone is answered with; nothing while the view has not answered.
    std::optional<int> receiveLater(int mode = 0) {
        view.mode = mode;
        replied.reset();
        controller.databaseReceived(receivedPath(), [this](int result) { replied = result; });
        mainThread.runPending();
        return replied;
    }
    int receive(int mode = 0) { return receiveLater(mode).value_or(kNoReply); }
    static constexpr int kNoReply = 99;

    ScratchFolder folder;
    EnvironmentScope home, documents;
    RunLoopMainThread mainThread;
    UserDefaults defaults;
    FakeSyncView view;
    FKiPhoneSyncController controller;
    std::optional<int> replied;
};
