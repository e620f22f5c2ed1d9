/*
 * Checks in which order UserDefaults looks up a key and which values reach its property list file.
 * An argument value hides the user's value, which hides the registered one, and only the user's
 * values are written. setObject saves at once, which the tests see by reading the file or by
 * opening a second UserDefaults on the same path. One test also runs the driver program as a child
 * process, once to its end and once killed midway, to show that its options stay out of the file.
 */
#include "UserDefaults.h"
#include "EnvironmentScope.h"
#include "PropertyList.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(UserDefaults, TheUsersValueHidesTheRegisteredOneUntilRemoved) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    defaults.registerDefaults({{"showDecimals", true}, {"fontSize", 13.0}});
    // A second registration is merged into the first: it replaces fontSize, 13.0 by 12.0, and
    // leaves showDecimals registered.
    defaults.registerDefaults({{"fontSize", 12.0}});
    EXPECT_TRUE(defaults.boolForKey("showDecimals"));
    EXPECT_EQ(defaults.doubleForKey("fontSize"), 12.0);

    defaults.setObject(false, "showDecimals");
    EXPECT_FALSE(defaults.boolForKey("showDecimals"));
    defaults.removeObject("showDecimals");
    EXPECT_TRUE(defaults.boolForKey("showDecimals"));
    defaults.setObject(false, "showDecimals");
    // Storing a null Value acts as a removal, so the registered true shows again.
    defaults.setObject(Value(), "showDecimals");
    EXPECT_TRUE(defaults.boolForKey("showDecimals"));
}

TEST(UserDefaults, AMissingKeyReadsAsNothing) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    EXPECT_TRUE(defaults.objectForKey("CurrentIPhoneUser").isNull());
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "");
    EXPECT_EQ(defaults.integerForKey("DefaultReportTypeKey"), 0);
    EXPECT_FALSE(defaults.boolForKey("FKShowSyncWizardKey"));
    // Neither opening the defaults nor reading missing keys may create the file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("defaults.plist")));
}

TEST(UserDefaults, ValuesOutliveTheRunButRegisteredOnesAreNotWritten) {
    ScratchFolder folder;
    // Neither "config" nor "Fenmark" exists yet, so the first write has to make both folders.
    std::string path = folder.file("config/Fenmark/defaults.plist");
    Value::Dictionary support{{"1234", true}};
    {
        // The inner scope ends this object before the file is read again, so what `reread` returns
        // can have come only from the file.
        UserDefaults defaults(path);
        defaults.registerDefaults({{"showDecimals", true}});
        defaults.setObject("Ann", "CurrentIPhoneUser");
        defaults.setObject(2, "DefaultSyncMode");
        defaults.setObject(13.5, "fontSize");
        defaults.setObject(Date(800000000), "DefaultReportStartDate");
        defaults.setObject(Value::Array{0, 3, 4}, "com.quorvane.fenmark.enabled_columns");
        defaults.setObject(support, "FinaceSupport");
        defaults.setObject(Value::Data{1, 2, 3}, "rowColor");
    }
    UserDefaults reread(path);
    EXPECT_EQ(reread.stringForKey("CurrentIPhoneUser"), "Ann");
    EXPECT_EQ(reread.integerForKey("DefaultSyncMode"), 2);
    EXPECT_EQ(reread.doubleForKey("fontSize"), 13.5);
    EXPECT_EQ(reread.objectForKey("DefaultReportStartDate"), Value(Date(800000000)));
    EXPECT_EQ(reread.objectForKey("com.quorvane.fenmark.enabled_columns"), Value(Value::Array{0, 3, 4}));
    EXPECT_EQ(reread.objectForKey("FinaceSupport"), Value(support));
    EXPECT_EQ(reread.objectForKey("rowColor"), Value(Value::Data{1, 2, 3}));
    // Registered values belong to the object they were registered with; `reread` registered none,
    // and the file must not hold this one.
    EXPECT_TRUE(reread.objectForKey("showDecimals").isNull());

    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file type bits and leaves the permissions: the owner alone may read and
    // write the file, and below, enter its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::stat(folder.file("config/Fenmark").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // rfind with position 0 can match only at the very start, so this asks whether the file begins
    // as XML.
    EXPECT_EQ(folder.read("config/Fenmark/defaults.plist").rfind("<?xml", 0), 0u);
}

TEST(UserDefaults, AValueThatCannotBeStoredIsRefusedAndChangesNothing) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    defaults.setObject(Date(1000), "DefaultReportEndDate");
    // 1e12 seconds is more than 31,000 years. The refusal must come before the stored value is
    // touched, since the older date is expected back below.
    EXPECT_THROW(defaults.setObject(Date(1e12), "DefaultReportEndDate"), std::invalid_argument);
    // A null is a removal only as the value itself; inside an array it cannot be stored.
    EXPECT_THROW(defaults.setObject(Value::Array{Value()}, "other"), std::invalid_argument);
    EXPECT_EQ(defaults.objectForKey("DefaultReportEndDate"), Value(Date(1000)));
    EXPECT_TRUE(defaults.objectForKey("other").isNull());
    // A refused value left behind in memory would spoil this next save, so the later key is read
    // back through a fresh object.
    defaults.setObject(1, "later");
    EXPECT_EQ(UserDefaults(folder.file("defaults.plist")).integerForKey("later"), 1);
}

TEST(UserDefaults, ABrokenFileStartsEmptyAndIsReplacedOnTheNextChange) {
    ScratchFolder folder;
    std::string path = folder.write("defaults.plist", "<plist><dict><key>fontSize");
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.objectForKey("fontSize").isNull());
    defaults.setObject(11.0, "fontSize");
    // The whole file is rewritten from what is in memory, so nothing of the broken text remains
    // beside the new key.
    EXPECT_EQ(PropertyList::readFile(path), Value(Value::Dictionary{{"fontSize", 11.0}}));
}

TEST(UserDefaults, AFileThatCannotBeWrittenStillKeepsTheValueForTheRun) {
    ScratchFolder folder;
    // A regular file in the folder's place makes creating the folder fail whatever rights the test
    // runs with.
    folder.write("occupied", "a file where the folder should be");
    UserDefaults defaults(folder.file("occupied/defaults.plist"));
    defaults.setObject("Ann", "CurrentIPhoneUser");
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Ann");
}

TEST(UserDefaults, TheDefaultPathFollowsXdgConfigHome) {
    EnvironmentScope home("HOME", "/home/ann");
    // XDG_CONFIG_HOME counts only as an absolute path; unset, empty or relative, it gives way to
    // .config under HOME.
    const std::pair<const char*, const char*> cases[] = {
        {"/srv/config", "/srv/config/Fenmark/defaults.plist"},
        {nullptr, "/home/ann/.config/Fenmark/defaults.plist"},
        {"", "/home/ann/.config/Fenmark/defaults.plist"},
        {"relative/config", "/home/ann/.config/Fenmark/defaults.plist"},
    };
    for (const auto& [config, expected] : cases) {
        EnvironmentScope xdg("XDG_CONFIG_HOME", config);
        EXPECT_EQ(UserDefaults::defaultPath(), expected) << (config ? config : "unset");
    }
}

TEST(UserDefaults, ArgumentValuesComeFirstAndAreNeverWritten) {
    ScratchFolder folder;
    std::string path = folder.file("defaults.plist");
    {
        UserDefaults defaults(path);
        defaults.setObject(1, "dateFormat");
        // Taken after the user's 1 is saved and before any argument is set, so the comparison
        // below covers both argument values.
        std::string stored = folder.read("defaults.plist");
        defaults.setArgumentObject(3, "dateFormat");
        defaults.setArgumentObject(1, "numberFormat");
        EXPECT_EQ(defaults.integerForKey("dateFormat"), 3);
        EXPECT_EQ(defaults.integerForKey("numberFormat"), 1);
        EXPECT_EQ(folder.read("defaults.plist"), stored);

        defaults.setObject(2, "dateFormat"); // the user's choice is stored, the argument still reads
        EXPECT_EQ(defaults.integerForKey("dateFormat"), 3);
        // A null argument takes the argument layer away and uncovers the 2 that was stored beneath
        // it.
        defaults.setArgumentObject(Value(), "dateFormat");
        EXPECT_EQ(defaults.integerForKey("dateFormat"), 2);
    }
    UserDefaults reread(path);
    EXPECT_EQ(reread.integerForKey("dateFormat"), 2);
    EXPECT_TRUE(reread.objectForKey("numberFormat").isNull());
}

// The driver's format options are such values: neither a finished nor a killed run changes the
// defaults file that other runs share.
TEST(UserDefaults, TheDriversFormatOptionsLeaveTheDefaultsFileAlone) {
    ScratchFolder folder;
    std::string config = folder.file("config");
    std::string path = config + "/Fenmark/defaults.plist";
    UserDefaults(path).setObject(1, "dateFormat");
    const std::string stored = ScratchFolder::readFile(path);
    // 20,000 entries keep the import busy long enough to be caught while it is writing.
    std::string qif = "!Type:Bank\n";
    for (int i = 0; i < 20000; ++i)
        qif += "D3/7/2009\nT-1.00\nPShop " + std::to_string(i) + "\n^\n";
    folder.write("many.qif", qif);

    // Both databases are made beforehand, so each run below does nothing but import.
    for (const char* name : {"killed.fkdatabase", "finished.fkdatabase"})
        ASSERT_EQ(std::system((std::string(FKDRIVER_PATH) + " new " + folder.file(name)).c_str()), 0);
    auto run = [&](bool kill) {
        pid_t pid = fork();
        if (pid == 0) {
            // Set in the child only, so the driver finds the shared defaults file while the test's
            // own environment stays as it was.
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::string database = folder.file(kill ? "killed.fkdatabase" : "finished.fkdatabase");
            std::string file = folder.file("many.qif");
            execl(FKDRIVER_PATH, FKDRIVER_PATH, "import-qif", database.c_str(), file.c_str(), "Checking",
                  "--date-format", "3", "--number-format", "1", static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit leaves without running the exit handlers and
            // buffers copied from the test process, and 127 makes the check for a clean finish
            // fail.
            _exit(127);
        }
        int status = 0;
        if (kill) {
            // The import writes inside one database transaction, which keeps a rollback journal beside
            // the file: the run is killed once it is seen writing, never after a guessed delay.
            std::string journal = folder.file("killed.fkdatabase-journal");
            bool writing = false;
            // waitpid with WNOHANG gives 0 while the child still runs; if the child ends by
            // itself, it is reaped here with its status and the loop stops. 60,000 polls with
            // pauses of 500 microseconds bound the wait at roughly 30 seconds or somewhat more.
            for (int polls = 0; polls < 60000 && !writing && waitpid(pid, &status, WNOHANG) == 0; ++polls) {
                writing = access(journal.c_str(), F_OK) == 0;
                if (!writing) usleep(500);
            }
            EXPECT_TRUE(writing) << "the import was never seen writing";
            if (!writing) return status;
            ::kill(pid, SIGKILL);
        }
        waitpid(pid, &status, 0);
        return status;
    };
    int finished = run(false);
    EXPECT_TRUE(WIFEXITED(finished) && WEXITSTATUS(finished) == 0);
    EXPECT_EQ(ScratchFolder::readFile(path), stored);
    int killed = run(true);
    // Confirms that the signal ended the run; an import that had finished first would prove
    // nothing about a killed one.
    EXPECT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(ScratchFolder::readFile(path), stored);
}

// The conduit writes "currentUser" into the file while the application runs.
TEST(UserDefaults, SynchronizeTakesWhatAnotherProgramWroteAndKeepsValuesOverAnUnreadableFile) {
    ScratchFolder folder;
    std::string path = folder.file("defaults.plist");
    UserDefaults defaults(path);
    defaults.setObject("Ann", "CurrentIPhoneUser");
    // This second object plays the other program. It loads "Ann" from the file first, so saving
    // "Bob" keeps both keys there.
    UserDefaults conduit(path);
    conduit.setObject("Bob", "currentUser");
    // Reads are answered from memory, so the other object's change stays unseen until
    // synchronize().
    EXPECT_EQ(defaults.stringForKey("currentUser"), "");
    defaults.synchronize();
    EXPECT_EQ(defaults.stringForKey("currentUser"), "Bob");
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Ann");

    folder.write("defaults.plist", "not a property list");
    // The file cannot be parsed now, and the values already in memory must win over an empty
    // result.
    defaults.synchronize();
    EXPECT_EQ(defaults.stringForKey("currentUser"), "Bob");
}
