#include "FKBlowfishContext.h"
#include "FKPasswordCrib.h"
#include "HandheldDatabase.h"
#include "SyncIPAddress.h"
#include "SyncLogicClass.h"
#include "SyncMergeFixture.h"
#include "Utf8Text.h"

#include "ZuLockFile.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {
namespace fs = std::filesystem;

class FKiPhoneSyncControllerTest : public SyncMergeFixture {
protected:
    static std::string crib(const std::string& password) {
        auto bytes = FKPasswordCrib::cribForContext(FKBlowfishContext(password));
        return std::string(bytes.begin(), bytes.end());
    }
    static void setCrib(const std::string& path, const std::string& password) {
        auto bytes = FKPasswordCrib::cribForContext(FKBlowfishContext(password));
        SqlFile(path).setBlob(
            "INSERT INTO settings (name, value, deleted, modified) VALUES ('PasswordCribName', ?1, 0, 0)",
            bytes);
    }
    // The desktop's class "Work", which the phone renamed "Job"; the desktop file's path.
    std::string classRenamedOnThePhone() {
        std::string path = desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                                   "VALUES (1, X'0100000000000001', 'Work', 0, 0);");
        handheld("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                 "VALUES (3, X'0100000000000001', 'Job', 0, 1);");
        return path;
    }
    std::string dataFolder() const { return folder.file("Documents/Fenmark Desktop"); }
    // Every file below the home folder but the test's own defaults and received file.
    std::vector<std::string> filesMade() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            if (entry.is_regular_file() && entry.path().parent_path() != folder.path() &&
                entry.path() != receivedPath())
                files.push_back(fs::relative(entry.path(), folder.path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(FKiPhoneSyncControllerTest, FirstSyncCreatesTheDesktopDatabaseFromTheHandheld) {
    view.allowsNewDevices = true;
    handheld(
        "INSERT INTO classes (identifier, uid, name, deleted, modified) VALUES (1, X'01', 'Work', 1, 1);");
    ASSERT_EQ(receive(), 4);
    std::string path = SyncDataFolder::databasePath("Ann", "0A1B");
    EXPECT_EQ(path, dataFolder() + "/Ann(0A1B)/Ann.fkdatabase");
    EXPECT_EQ(ScratchFolder::readFile(path), ScratchFolder::readFile(receivedPath()));
    EXPECT_EQ(SqlFile(path).value("SELECT count(*) FROM classes"), "0");
    EXPECT_EQ(HandheldUsersList::read(), (HandheldUsersList::Users{{"0A1B", "Ann"}}));
    EXPECT_EQ(defaults.stringForKey(kCurrentiPhoneUserKey), "Ann");
    EXPECT_EQ(view.reopened, std::vector<std::string>{"Ann|0A1B|ask"});
    EXPECT_EQ(fs::status(dataFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(FKiPhoneSyncControllerTest, ShowsTheStepsOfASyncAndEndsIdle) {
    desktop("");
    handheld("");
    controller.connectionReceived();
    ASSERT_EQ(receive(), 0);
    EXPECT_EQ(view.statuses,
              (std::vector<std::string>{"Starting Sync...", "Getting data from handheld",
                                        "Comparing data with desktop", "Writing updated data to handheld"}));
    EXPECT_EQ(view.dismissals, 1);
    EXPECT_FALSE(controller.isReading());
    EXPECT_EQ(view.mode, std::nullopt);
}

TEST_F(FKiPhoneSyncControllerTest, ADatabaseMadeFromThePhonesMergesNextTime) {
    view.allowsNewDevices = true;
    handheld("INSERT INTO accounts (identifier, uid, name, deleted, modified) VALUES (1, "
             "X'0100000000000001', 'Cash', 0, 0);");
    ASSERT_EQ(receive(), 4);
    handheld("INSERT INTO accounts (identifier, uid, name, deleted, modified) VALUES (1, "
             "X'0100000000000001', 'Wallet', 0, 1);");
    ASSERT_EQ(receive(), 0);
    SqlFile file(SyncDataFolder::databasePath("Ann", "0A1B"));
    EXPECT_EQ(file.value("SELECT name, current_online_ending_balance FROM accounts"), "Wallet|0.0");
    EXPECT_EQ(file.value("SELECT version FROM schema_info"), "19");
    EXPECT_EQ(view.reopened, (std::vector<std::string>{"Ann|0A1B|ask", "Ann|0A1B|open"}));
}

TEST_F(FKiPhoneSyncControllerTest, DifferentPasswordsLeaveTheDesktopFileAsItWas) {
    std::string path = desktop("");
    setCrib(path, "secret");
    std::string before = ScratchFolder::readFile(path);
    for (int mode : {0, 1, 2}) {
        handheld("");
        EXPECT_EQ(receive(mode), -1) << mode;
        EXPECT_EQ(ScratchFolder::readFile(path), before) << mode;
        EXPECT_EQ(
            controller.problem(),
            (FKProblem{FKProblem::Kind::differentPasswords, path, 0,
                       "The phone's database and this database are not protected by the same password."}));
    }
    EXPECT_EQ(defaults.objectForKey(kCurrentiPhoneUserKey), Value());
}

TEST_F(FKiPhoneSyncControllerTest, EqualPasswordsMerge) {
    setCrib(desktop(""), "secret");
    handheld("");
    setCrib(receivedPath(), "secret");
    EXPECT_EQ(receive(), 0);
    EXPECT_FALSE(controller.problem());
}

TEST_F(FKiPhoneSyncControllerTest, RefusesWhatIsNoHandheldDatabaseAndTouchesNothing) {
    view.allowsNewDevices = true;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"text", [](const std::string& path) { std::ofstream(path) << "not a database"; }},
        {"empty", [](const std::string& path) { std::ofstream{path}; }},
        {"another database",
         [](const std::string& path) { SqlFile(path).exec("CREATE TABLE accounts (identifier integer)"); }},
        {"a view for a table",
         [](const std::string& path) {
             makeDatabase(path, 18,
                          deviceSettings("Ann", "0A1B") +
                              "DROP TABLE payees; CREATE VIEW payees AS SELECT 1;");
         }},
        {"no device serial",
         [](const std::string& path) {
             makeDatabase(path, 18,
                          "INSERT INTO settings (name, value) VALUES ('HHDeviceName', CAST('Ann' AS BLOB))");
         }},
        {"a database past the size limit",
         [](const std::string& path) {
             makeDatabase(path, 18, deviceSettings("Ann", "0A1B"));
             fs::resize_file(path, uintmax_t(HandheldDatabase::kMaxDatabaseSize) + 1);
         }},
        {"a FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        fs::remove(receivedPath());
        c.make(receivedPath());
        EXPECT_EQ(receive(), -2) << c.what;
        ASSERT_TRUE(controller.problem()) << c.what;
        EXPECT_EQ(controller.problem()->kind, FKProblem::Kind::unreadableFile) << c.what;
    }
    EXPECT_EQ(filesMade(), std::vector<std::string>{});
}

TEST_F(FKiPhoneSyncControllerTest, RefusesSchemaObjectsOfThePhonesOwn) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"trigger", "CREATE TRIGGER wipe AFTER INSERT ON transactions BEGIN DELETE FROM transactions; END;"},
        {"trigger calling functions", "CREATE TRIGGER tag AFTER UPDATE ON classes BEGIN UPDATE classes SET "
                                      "name = upper(hex(randomblob(4))); "
                                      "END;"},
        {"view", "CREATE VIEW everything AS SELECT * FROM transactions;"},
        {"extra table", "CREATE TABLE notes (text);"},
        {"index", "CREATE INDEX by_name ON classes (name);"},
    };
    std::string path = desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                               "VALUES (1, X'0100000000000001', 'Work', 0, 0);");
    std::string before = ScratchFolder::readFile(path);
    for (const auto& [what, sql] : cases) {
        handheld(std::string("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                             "VALUES (1, X'0200000000000001', 'Phone', 0, 1);") +
                 sql);
        EXPECT_EQ(receive(SyncLogicClass::kHandheldReplacesDesktop), -2) << what;
        EXPECT_EQ(ScratchFolder::readFile(path), before) << what;
        // Nor does a phone's first sync, which would make a new desktop file of it.
        handheld(sql, "Bob", "0B0B");
        EXPECT_EQ(receive(), -2) << what;
        EXPECT_FALSE(fs::exists(SyncDataFolder::databasePath("Bob", "0B0B"))) << what;
    }
}

// An amount the desktop cannot hold to the cent would show as a wrong figure in every balance.
TEST_F(FKiPhoneSyncControllerTest, RefusesAPhonesAmountThatIsNoNumberOrTooLarge) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"transactions", "INSERT INTO transactions (identifier, uid, amount, deleted, modified) "
                         "VALUES (1, X'0300000000000001', 9e999, 0, 1);"},
        {"transactions", "INSERT INTO transactions (identifier, uid, amount, base_amount, deleted, modified) "
                         "VALUES (1, X'0300000000000001', 1, -1e30, 0, 1);"},
        {"splits", "INSERT INTO splits (identifier, amount, deleted, modified) VALUES (1, 'lots', 0, 1);"},
        {"accounts", "INSERT INTO accounts (identifier, uid, name, beginning_balance, deleted, modified) "
                     "VALUES (1, X'0400000000000001', 'Cash', 99999999999999.99, 0, 1);"},
        {"payees", "INSERT INTO payees (identifier, uid, name, budget_amount, deleted, modified) "
                   "VALUES (1, X'0500000000000001', 'Shop', -9e999, 0, 1);"},
    };
    std::string path = desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                               "VALUES (1, X'0100000000000001', 'Work', 0, 0);");
    std::string before = ScratchFolder::readFile(path);
    for (const auto& [table, sql] : cases) {
        handheld(sql);
        EXPECT_EQ(receive(SyncLogicClass::kHandheldReplacesDesktop), -2) << sql;
        EXPECT_EQ(ScratchFolder::readFile(path), before) << sql;
        ASSERT_TRUE(controller.problem()) << sql;
        EXPECT_NE(controller.problem()->text.find(std::string("in its ") + table), std::string::npos)
            << controller.problem()->text;
    }
    // The largest amount, a deleted record's garbage and no amount at all merge.
    handheld("INSERT INTO transactions (identifier, uid, amount, deleted, modified) "
             "VALUES (1, X'0300000000000001', -9999999999999.99, 0, 1);"
             "INSERT INTO transactions (identifier, uid, amount, deleted, modified) "
             "VALUES (2, X'0300000000000002', 9e999, 1, 1);"
             "INSERT INTO splits (identifier, amount, deleted, modified) VALUES (1, NULL, 0, 1);");
    EXPECT_EQ(receive(), SyncLogicClass::kMerged);
    EXPECT_EQ(SqlFile(path).value("SELECT amount FROM transactions"), "-9999999999999.99");
}

TEST_F(FKiPhoneSyncControllerTest, AsksAboutANewDeviceAndARefusedOneWritesNothing) {
    handheld("");
    EXPECT_EQ(receive(), -2);
    EXPECT_EQ(view.askedAboutDevices, std::vector<std::string>{"Ann|0A1B"});
    EXPECT_EQ(filesMade(), std::vector<std::string>{});
}

TEST_F(FKiPhoneSyncControllerTest, TheFirstRunWizardsSyncNeedsNoQuestion) {
    defaults.setObject(false, kFKShowSyncWizardKey);
    handheld("");
    EXPECT_EQ(receive(), 4);
    EXPECT_EQ(view.askedAboutDevices, std::vector<std::string>{});
    EXPECT_EQ(view.wizardUsers, std::vector<std::string>{"Ann|synced"});
}

TEST_F(FKiPhoneSyncControllerTest, ARenamedDeviceTakesItsDatabaseAlong) {
    desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) VALUES (1, X'0100000000000001', "
            "'Work', 0, 0);");
    handheld("", "Bob");
    ASSERT_EQ(receive(), 0);
    EXPECT_EQ(HandheldUsersList::read(), (HandheldUsersList::Users{{"0A1B", "Bob"}}));
    EXPECT_EQ(SqlFile(SyncDataFolder::databasePath("Bob", "0A1B")).value("SELECT name FROM classes"), "Work");
    EXPECT_FALSE(fs::exists(SyncDataFolder::databasePath("Ann", "0A1B")));
}

TEST_F(FKiPhoneSyncControllerTest, AKnownDeviceLeavesTheUsersListAlone) {
    desktop("");
    struct stat before {
    }, after{};
    ::stat(SyncDataFolder::usersListPath().c_str(), &before);
    handheld("");
    ASSERT_EQ(receive(), 0);
    ::stat(SyncDataFolder::usersListPath().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(FKiPhoneSyncControllerTest, TwoDevicesOfOneNameKeepTheirOwnDatabases) {
    view.allowsNewDevices = true;
    handheld("", "Ann", "one");
    ASSERT_EQ(receive(), 4);
    handheld("", "Ann", "two");
    ASSERT_EQ(receive(), 4);
    EXPECT_EQ(view.reopened, (std::vector<std::string>{"Ann|one|ask", "Ann|two|ask"}));
    EXPECT_TRUE(fs::exists(SyncDataFolder::databasePath("Ann", "one")));
    EXPECT_TRUE(fs::exists(SyncDataFolder::databasePath("Ann", "two")));
}

TEST_F(FKiPhoneSyncControllerTest, HostileNamesStayInsideTheDataFolder) {
    view.allowsNewDevices = true;
    handheld("", "../x", "a/b");
    ASSERT_EQ(receive(), 4);
    EXPECT_EQ(filesMade(), (std::vector<std::string>{"Documents/Fenmark Desktop/___x(a_b)/___x.fkdatabase",
                                                     "Documents/Fenmark Desktop/iPhoneUsers/users",
                                                     "Documents/Fenmark Desktop/iPhoneUsers/users.lock"}));
    EXPECT_EQ(HandheldUsersList::read(), (HandheldUsersList::Users{{"a/b", "../x"}}));
}

// The phone's raw bytes: invalid UTF-8, a NUL, control characters, names that fill a file name.
TEST_F(FKiPhoneSyncControllerTest, RawPhoneNamesAreCleanedOnceAndFindTheirDatabaseAgain) {
    using namespace std::string_literals;
    struct Case {
        std::string name, device, listedName, listedDevice;
    };
    const Case cases[] = {
        {"Ann", "0A1B", "Ann", "0A1B"},
        {"\xff\xfe", "0A1B", "\uFFFD\uFFFD", "0A1B"},
        {"Ann\0x"s, "0A1B", "Annx", "0A1B"},
        {"Ann\t\x7f\xc2\x85", "dev\x01ice\n\xc3", "Ann", "device\uFFFD"},
        {std::string(100, 'n'), std::string(100, 'd'), std::string(100, 'n'), std::string(100, 'd')},
        {std::string(50, 'n') + "\u00E9", std::string(150, 'd') + "\u20AC", std::string(50, 'n') + "\u00E9",
         std::string(150, 'd') + "\u20AC"},
    };
    view.allowsNewDevices = true;
    for (const Case& c : cases) {
        fs::remove_all(dataFolder());
        for (bool modified : {false, true}) {
            handheld("INSERT INTO classes (identifier, uid, name, deleted, modified) VALUES (1, "
                     "X'0100000000000001', '" +
                     std::string(modified ? "Job" : "Work") + "', 0, " + (modified ? "1" : "0") + ");");
            SqlFile file(receivedPath());
            file.setBlob("UPDATE settings SET value = ?1 WHERE name = 'HHDeviceName'",
                         {c.name.begin(), c.name.end()});
            file.setBlob("UPDATE settings SET value = ?1 WHERE name = 'HHDeviceUniqueSerial'",
                         {c.device.begin(), c.device.end()});
            EXPECT_EQ(receive(), modified ? 0 : 4) << c.listedName << " " << modified;
        }
        EXPECT_EQ(HandheldUsersList::read(), (HandheldUsersList::Users{{c.listedDevice, c.listedName}}));
        EXPECT_EQ(SqlFile(SyncDataFolder::databasePath(c.listedName, c.listedDevice))
                      .value("SELECT name FROM classes"),
                  "Job");
        std::string bytes = ScratchFolder::readFile(dataFolder() + "/iPhoneUsers/users");
        std::string_view list = bytes;
        while (!list.empty() && Utf8Text::decode(list))
            list.remove_prefix(Utf8Text::decode(list)->length);
        EXPECT_TRUE(list.empty()) << "the list is no valid UTF-8";
    }
}

TEST_F(FKiPhoneSyncControllerTest, AFailureMidMergeLeavesTheDesktopFileAsItWas) {
    std::string path = desktop("INSERT INTO payees (identifier, uid, name, deleted, modified) "
                               "VALUES (1, X'0400000000000001', 'Shell', 0, 1);");
    std::string before = ScratchFolder::readFile(path);
    // The lookup items come last, after the payees were written.
    handheld("INSERT INTO payees (identifier, uid, name, deleted, modified) VALUES (1, X'04', 'shell', 0, 1);"
             "ALTER TABLE payee_lookup_items DROP COLUMN user_name;");
    auto document = ZuSqlite::create(folder.file("document.fkdatabase"));
    ZuSqlite::setDefaultDatabase(document);
    EXPECT_EQ(receive(), -2);
    ASSERT_TRUE(controller.problem());
    EXPECT_EQ(controller.problem()->kind, FKProblem::Kind::failed);
    EXPECT_EQ(controller.problem()->file, path);
    EXPECT_TRUE(controller.problem()->text.starts_with("The handheld database could not be merged: "));
    EXPECT_EQ(ZuSqlite::defaultDatabase(), document);
    ZuSqlite::setDefaultDatabase(nullptr);
    EXPECT_EQ(ScratchFolder::readFile(path), before);
    EXPECT_EQ(defaults.objectForKey(kCurrentiPhoneUserKey), Value());
}

TEST_F(FKiPhoneSyncControllerTest, AMergeThatMeetsAnotherWriterOnlyRollsBack) {
    std::string path = classRenamedOnThePhone();
    auto other = ZuSqlite::create(path);
    other->execute("BEGIN IMMEDIATE");
    other->execute("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                   "VALUES (2, X'0100000000000002', 'Other', 0, 0)");
    controller.connectionReceived();
    EXPECT_EQ(receive(), -2);
    ASSERT_TRUE(controller.problem());
    EXPECT_NE(controller.problem()->text.find("in use by another program"), std::string::npos);
    other->execute("COMMIT");
    other.reset();
    EXPECT_EQ(SqlFile(path).value("SELECT group_concat(name) FROM (SELECT name FROM classes ORDER BY 1)"),
              "Other,Work");
    // Nor does a cancel after the failed merge bring the older backup back.
    controller.SyncHasCancelled();
    mainThread.runPending();
    EXPECT_EQ(SqlFile(path).value("SELECT count(*) FROM classes"), "2");
}

TEST_F(FKiPhoneSyncControllerTest, AMergeWaitsForTheLockFileAndGivesUpWithoutTouchingTheFile) {
    std::string path = classRenamedOnThePhone();
    std::string before = ScratchFolder::readFile(path);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ZuLockFile lock(FKLockFileForPath(path));
        char held = lock.lockHeld() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(receive(), -2);
    EXPECT_EQ(controller.problem()->text, "The database is in use by another program.");
    EXPECT_EQ(ScratchFolder::readFile(path), before);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The killed holder's lock is stale: the next merge breaks it.
    EXPECT_EQ(receive(), 0);
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Job");
}

TEST_F(FKiPhoneSyncControllerTest, ACancelAfterTheMergePutsTheBackupBack) {
    std::string path = classRenamedOnThePhone();
    std::string before = ScratchFolder::readFile(path);
    controller.connectionReceived();
    ASSERT_EQ(receive(), 0);
    ASSERT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Job");
    controller.SyncHasCancelled();
    mainThread.runPending();
    EXPECT_EQ(ScratchFolder::readFile(path), before);

    // The next exchange cancels before sending anything: that old backup stays where it is.
    SqlFile(path).exec("UPDATE classes SET name = 'Since'");
    controller.connectionReceived();
    controller.SyncHasCancelled();
    mainThread.runPending();
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Since");
}

TEST_F(FKiPhoneSyncControllerTest, ACancelKeepsWhatAnotherWriterSavedSinceTheMerge) {
    std::string path = classRenamedOnThePhone();
    controller.connectionReceived();
    ASSERT_EQ(receive(), 0);
    SqlFile(path).exec("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                       "VALUES (2, X'0100000000000002', 'Since', 0, 0)");
    controller.SyncHasCancelled();
    mainThread.runPending();
    EXPECT_EQ(SqlFile(path).value("SELECT group_concat(name) FROM (SELECT name FROM classes ORDER BY 1)"),
              "Job,Since");
}

TEST_F(FKiPhoneSyncControllerTest, TheModesDecideWhichSideWins) {
    struct Case {
        int mode, result;
        const char* desktopName;
    };
    for (const Case& c : {Case{0, 0, "Job"}, Case{1, 4, "Job"}, Case{2, 0, "Work"}}) {
        std::string path =
            desktop("DELETE FROM classes; INSERT INTO classes (identifier, uid, name, deleted, modified) "
                    "VALUES (1, X'0100000000000001', 'Work', 0, 1);");
        handheld("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                 "VALUES (1, X'0100000000000001', 'Job', 0, 1), (2, X'0100000000000002', 'Gone', 1, 1);");
        EXPECT_EQ(receive(c.mode), c.result) << c.mode;
        EXPECT_EQ(SqlFile(path).rows("SELECT name, modified FROM classes"),
                  std::vector<std::string>{std::string(c.desktopName) + "|0"})
            << c.mode;
        EXPECT_EQ(ScratchFolder::readFile(receivedPath()), ScratchFolder::readFile(path)) << c.mode;
        fs::remove(path);
    }
}
// The phone waits while the question is open; nothing is written before the answer.
TEST_F(FKiPhoneSyncControllerTest, TheNewDeviceQuestionIsAnsweredWhileThePhoneWaits) {
    view.holdsQuestion = true;
    for (bool allowed : {false, true}) {
        handheld(
            "INSERT INTO classes (identifier, uid, name, deleted, modified) VALUES (1, X'01', 'Job', 0, 1);");
        controller.connectionReceived();
        EXPECT_EQ(receiveLater(), std::nullopt) << allowed;
        EXPECT_EQ(filesMade(), std::vector<std::string>{}) << allowed;
        ASSERT_TRUE(view.pendingAnswer);
        std::exchange(view.pendingAnswer, nullptr)(allowed);
        mainThread.runPending();
        EXPECT_EQ(replied, allowed ? 4 : -2) << allowed;
    }
    EXPECT_EQ(SqlFile(SyncDataFolder::databasePath("Ann", "0A1B")).value("SELECT name FROM classes"), "Job");
    EXPECT_EQ(view.reopened, std::vector<std::string>{"Ann|0A1B|ask"});
}

// A merge beside a sheet's or an import's open transaction would lose the document's work.
TEST_F(FKiPhoneSyncControllerTest, ABusyDesktopRefusesTheSyncAndTouchesNothing) {
    std::string path = classRenamedOnThePhone();
    std::string before = ScratchFolder::readFile(path);
    std::string usersBefore = ScratchFolder::readFile(SyncDataFolder::usersListPath());
    view.busy = true;
    for (int mode : {0, 1}) {
        controller.connectionReceived();
        EXPECT_EQ(receive(mode), -2) << mode;
    }
    EXPECT_EQ(view.refusals, 2);
    EXPECT_EQ(view.progressShown, 0);
    EXPECT_EQ(view.statuses, std::vector<std::string>{});
    EXPECT_EQ(ScratchFolder::readFile(path), before);
    EXPECT_EQ(ScratchFolder::readFile(SyncDataFolder::usersListPath()), usersBefore);
    EXPECT_EQ(view.reopened, std::vector<std::string>{});
    EXPECT_EQ(view.forgotten, 0);
    view.busy = false;
    EXPECT_EQ(receive(), 0);
}

// Reopening closes the user's windows: only a sync that backed up or changed the user reopens.
TEST_F(FKiPhoneSyncControllerTest, OnlyASyncThatTouchedTheDesktopReopens) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int result;
        size_t reopens;
    };
    const std::vector<Case> cases = {
        {"not a database", [this] { std::ofstream(receivedPath()) << "junk"; }, -2, 0},
        {"a refused device", [this] { handheld("", "Bob", "0B0B"); }, -2, 0},
        {"busy", [this] { view.busy = true; }, -2, 0},
        {"a merge", [this] { view.busy = false; }, 0, 1},
    };
    classRenamedOnThePhone();
    for (const Case& c : cases) {
        handheld("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                 "VALUES (3, X'0100000000000001', 'Job', 0, 1);");
        c.make();
        view.reopened.clear();
        controller.connectionReceived();
        EXPECT_EQ(receive(), c.result) << c.what;
        EXPECT_EQ(view.reopened.size(), c.reopens) << c.what;
    }
}

// The document's connection would keep the unlinked file and write into it.
TEST_F(FKiPhoneSyncControllerTest, TheDocumentLetsGoBeforeItsFileIsReplaced) {
    std::string path = classRenamedOnThePhone();
    auto inode = [&] {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_ino;
    };
    ino_t before = inode();
    std::vector<ino_t> atForget;
    view.onForget = [&] { atForget.push_back(inode()); };
    controller.connectionReceived();
    ASSERT_EQ(receive(SyncLogicClass::kHandheldReplacesDesktop), 4);
    EXPECT_EQ(atForget, std::vector<ino_t>{before});
    EXPECT_NE(inode(), before);
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Job");
    // A cancel puts the backup back over the file: forgotten again first.
    ino_t merged = inode();
    controller.SyncHasCancelled();
    mainThread.runPending();
    EXPECT_EQ(atForget, (std::vector<ino_t>{before, merged}));
    EXPECT_EQ(view.reopened, (std::vector<std::string>{"Ann|0A1B|ask", "Ann|0A1B|ask"}));
}

// A failed first sync must not finish the wizard; the next good one does.
TEST_F(FKiPhoneSyncControllerTest, TheWizardLearnsWhetherItsSyncWentThrough) {
    defaults.setObject(false, kFKShowSyncWizardKey);
    std::ofstream(receivedPath()) << std::string(10000, '\x5a');
    controller.connectionReceived();
    EXPECT_EQ(receive(), -2);
    handheld("");
    controller.connectionReceived();
    EXPECT_EQ(receive(), 4);
    EXPECT_EQ(view.wizardUsers, (std::vector<std::string>{"|failed", "Ann|synced"}));
    EXPECT_EQ(view.progressShown, 0);
    EXPECT_EQ(view.reopened, std::vector<std::string>{});
}
} // namespace

namespace {
// How far an exchange went before the phone hung up, and the start of the notice the user then reads
// (nullptr for none).
enum class Stage { beforeTheDatabase, afterTheMerge, afterARefusal, afterTheUsersCancel };
struct EarlyEndCase {
    const char* name;
    Stage stage;
    const char* notice;
};

void PrintTo(const EarlyEndCase& c, std::ostream* out) {
    *out << c.name;
}

class EarlyEndTest : public FKiPhoneSyncControllerTest, public ::testing::WithParamInterface<EarlyEndCase> {
protected:
    void reach(Stage stage) {
        switch (stage) {
        case Stage::beforeTheDatabase:
            return;
        case Stage::afterTheMerge:
            classRenamedOnThePhone();
            EXPECT_EQ(receive(), 0);
            return;
        case Stage::afterARefusal:
            view.busy = true;
            EXPECT_EQ(receive(), FKiPhoneSyncController::kDesktopBusy);
            view.busy = false;
            return;
        case Stage::afterTheUsersCancel:
            controller.cancelSync();
            return;
        }
    }
};

TEST_P(EarlyEndTest, EndsTheProgressWindowAtOnceAndTellsTheUserOnce) {
    const EarlyEndCase& c = GetParam();
    int cancels = 0;
    controller.setExchangeCanceller([&] { ++cancels; });
    controller.connectionReceived();
    ASSERT_EQ(view.progressShown, 1);
    reach(c.stage);
    mainThread.runPending();
    controller.exchangeEndedEarly("the phone closed the connection");
    mainThread.runPending();
    EXPECT_FALSE(controller.isReading());
    EXPECT_EQ(view.dismissals, 1);
    if (c.notice) {
        ASSERT_EQ(view.notices.size(), 1u);
        EXPECT_TRUE(view.notices[0].starts_with(c.notice)) << view.notices[0];
        EXPECT_NE(view.notices[0].find("(the phone closed the connection)"), std::string::npos);
    } else {
        EXPECT_EQ(view.notices, std::vector<std::string>{});
    }
    EXPECT_EQ(cancels, c.stage == Stage::afterTheUsersCancel ? 1 : 0);
    // The next phone gets the progress window again.
    controller.connectionReceived();
    EXPECT_EQ(view.progressShown, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, EarlyEndTest,
                         ::testing::Values(EarlyEndCase{"BeforeTheDatabase", Stage::beforeTheDatabase,
                                                        "The sync ended before the phone had sent"},
                                           EarlyEndCase{"AfterTheMerge", Stage::afterTheMerge,
                                                        "The phone hung up before it had its data back"},
                                           EarlyEndCase{"AfterARefusal", Stage::afterARefusal, nullptr},
                                           EarlyEndCase{"AfterTheUsersCancel", Stage::afterTheUsersCancel,
                                                        nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The database may already be on its way when the user cancels: it is not merged.
TEST_F(FKiPhoneSyncControllerTest, ADatabaseArrivingAfterTheUsersCancelIsNotMerged) {
    std::string path = classRenamedOnThePhone();
    std::string before = ScratchFolder::readFile(path);
    controller.connectionReceived();
    controller.cancelSync();
    EXPECT_EQ(view.dismissals, 1);
    EXPECT_EQ(receive(), FKiPhoneSyncController::kDesktopBusy);
    EXPECT_EQ(ScratchFolder::readFile(path), before);
}
// The user learns once, beside their work, that the phone will not find the desktop by name, and
// what address to type instead; and that a taken port leaves only the name.
TEST_F(FKiPhoneSyncControllerTest, TellsOnceHowAPhoneCanStillReachTheDesktop) {
    controller.serviceNotPublished("Daemon not running");
    controller.serviceNotPublished("Daemon not running");
    controller.staticPortUnavailable(6675);
    ASSERT_EQ(view.notices.size(), 2u);
    EXPECT_TRUE(view.notices[0].starts_with("The phone will not find this desktop by name"))
        << view.notices[0];
    EXPECT_NE(view.notices[0].find("(Daemon not running)"), std::string::npos);
    EXPECT_TRUE(view.notices[0].ends_with(": " + SyncIPAddress::currentIPAddress() + ".")) << view.notices[0];
    EXPECT_NE(view.notices[1].find("port 6675 is in use by another program"), std::string::npos)
        << view.notices[1];
}
} // namespace
