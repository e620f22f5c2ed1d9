/*
 * Runs the real driver program through the shell and checks how it opens database files: missing,
 * empty, read-only, of an old schema or belonging to another program. The fixture gives each test
 * a scratch folder and one database path in it. A test prepares that file, calls run() one or more
 * times and compares exit code, output and errors, and often the file's bytes before and after. In
 * these tests a refused database gives exit code 1 and a wrong use of the help command 2.
 */
#include "FKDocumentDatabase.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {
struct DriverRun {
    // -1 when the driver did not exit by itself, for example when a signal ended it.
    int exitCode;
    std::string output;
    std::string errors;
};

class DriverOpeningTest : public ::testing::Test {
protected:
    // The arguments go to the shell as they are, so callers put paths in single quotes. Each run
    // overwrites the "out" and "err" files of the run before, which is why their text is read into
    // the result at once.
    DriverRun run(const std::string& arguments) {
        std::string command = std::string(FKDRIVER_PATH) + " " + arguments + " >'" + _folder.file("out") +
                              "' 2>'" + _folder.file("err") + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, _folder.read("out"), _folder.read("err")};
    }
    std::string path() const { return _folder.file("user.fkdatabase"); }

    ScratchFolder _folder;
};

TEST_F(DriverOpeningTest, OnlyNewAndGenerateCreateAMissingDatabase) {
    std::string db = "'" + path() + "'";
    // A real input file, so that the missing database is the only thing the import commands can
    // complain about.
    std::string file = "'" + _folder.write("in.qif", "!Type:Bank\nD3/7/2009\nT-1\n^\n") + "'";
    const std::string commands[] = {
        "balances " + db,
        "register " + db + " Checking",
        "report " + db + " --kind expense --by payee --from 2024-01-01 --to 2024-12-31",
        "export-qif " + db + " Checking " + file,
        "export-csv " + db + " Checking " + file,
        "import-qif " + db + " " + file + " Checking",
        "import-csv " + db + " " + file + " Checking",
        "import-ofx " + db + " " + file + " Checking",
        "migrate " + db,
        "directory banklist " + db + " http://127.0.0.1:9/",
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command);
        DriverRun refused = run(command);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.errors, "No database at " + path() + ".\n");
        // Checked after each command, since a file left by one would spoil the test of the next.
        EXPECT_FALSE(std::filesystem::exists(path()));
    }
    ASSERT_EQ(run("generate " + db + " --transactions 5 --accounts 1").exitCode, 0);
    // Removed so that `new` also starts without a file; the last line then shows that what it made
    // can be opened.
    std::filesystem::remove(path());
    ASSERT_EQ(run("new " + db).exitCode, 0);
    EXPECT_EQ(run("balances " + db).exitCode, 0);
}

// The file that a link to nothing names is made, private as every other database.
TEST_F(DriverOpeningTest, NewThroughALinkToNothingMakesAPrivateFile) {
    std::string target = _folder.file("target.fkdatabase");
    // The target does not exist yet, so the link points to nothing when the driver starts.
    std::filesystem::create_symlink(target, path());
    ASSERT_EQ(run("new '" + path() + "'").exitCode, 0);
    // The link itself must remain and not be replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    // status() follows the link, so these are the permissions of the file made behind it: reading
    // and writing for the owner and nothing for others.
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(run("balances '" + path() + "'").exitCode, 0);
}

TEST_F(DriverOpeningTest, AnEmptyFileOpensWithTheDefaultAccounts) {
    // Unlike a missing file, one of zero bytes is accepted even by a reading command, which then
    // lists the default accounts and a master row without a name.
    _folder.write("user.fkdatabase", "");
    DriverRun balances = run("balances '" + path() + "'");
    ASSERT_EQ(balances.exitCode, 0) << balances.errors;
    EXPECT_EQ(balances.output, "1\tChecking\t0.00\t0.00\n"
                               "2\tSavings\t0.00\t0.00\n"
                               "3\tCredit Card\t0.00\t0.00\n"
                               "4\tCash\t0.00\t0.00\n"
                               "master\t\t0.00\t0.00\n");
}

TEST_F(DriverOpeningTest, AFileThatCannotBeOpenedGetsTheOneMessage) {
    {
        // The inner scope lets go of this handle before the driver opens the file.
        auto old = ZuSqlite::create(path());
        old->execute("CREATE TABLE schema_info (version integer)");
        old->setSchemaVersion(12);
    }
    const std::string expected = "fkdriver: " + FKDocumentDatabase::cannotOpenMessage(path()) +
                                 " (schema version 12 cannot be migrated)\n";
    // `new` is among them to show that it does not replace a file that is already there.
    for (const char* command : {"balances", "migrate", "new"}) {
        SCOPED_TRACE(command);
        DriverRun refused = run(std::string(command) + " '" + path() + "'");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.errors, expected);
    }
    EXPECT_EQ(FKDocumentDatabase::cannotOpenMessage("/x/y.fkdatabase"),
              "A fatal error occured while trying to open the database at '/x/y.fkdatabase'.");
}

// Reading commands leave a current file byte for byte as it was; a file without write permission is
// read the same way, and a writing command on it fails and writes nothing.
TEST_F(DriverOpeningTest, ReadingWritesNothingAndAReadOnlyFileCanBeRead) {
    std::string db = "'" + path() + "'";
    ASSERT_EQ(run("generate " + db + " --transactions 20 --accounts 2").exitCode, 0);
    // The whole file is kept as a string, so a change to even one byte, such as a counter in the
    // header, is noticed.
    const std::string before = _folder.read("user.fkdatabase");
    DriverRun balances = run("balances " + db);
    ASSERT_EQ(balances.exitCode, 0) << balances.errors;
    EXPECT_EQ(run("report " + db + " --kind expense --by payee --from 2000-01-01 --to 2030-12-31").exitCode,
              0);
    // The file already has the current schema, so migrating succeeds without writing.
    EXPECT_EQ(run("migrate " + db).exitCode, 0);
    EXPECT_EQ(_folder.read("user.fkdatabase"), before);

    // Takes away every write permission; reading must still give the same balances as before.
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    DriverRun readOnly = run("balances " + db);
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.errors;
    EXPECT_EQ(readOnly.output, balances.output);
    std::string file = "'" + _folder.write("in.qif", "!Type:Bank\nD3/7/2009\nT-1\n^\n") + "'";
    DriverRun import = run("import-qif " + db + " " + file + " Checking");
    EXPECT_EQ(import.exitCode, 1);
    // Part of SQLite's own error text, which shows that the import got as far as a write and was
    // stopped there.
    EXPECT_NE(import.errors.find("readonly database"), std::string::npos) << import.errors;
    EXPECT_EQ(_folder.read("user.fkdatabase"), before);
}

// Such files often keep a write-ahead log, which a connection of ours would turn back into a journal.
TEST_F(DriverOpeningTest, AnotherProgramsFileIsRefusedUntouched) {
    {
        auto other = ZuSqlite::create(path());
        // SQLite records this mode in the file itself, so it still holds when the driver comes to
        // the file later.
        other->execute("PRAGMA journal_mode=WAL");
        other->execute("CREATE TABLE moz_places (id integer PRIMARY KEY, url text)");
    }
    const std::string before = _folder.read("user.fkdatabase");
    for (const char* command : {"balances", "migrate", "new"}) {
        SCOPED_TRACE(command);
        DriverRun refused = run(std::string(command) + " '" + path() + "'");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.errors, path() + " is not a Fenmark database.\n");
        // Compared after each command, so that the one that changed the file is named by the
        // trace.
        EXPECT_EQ(_folder.read("user.fkdatabase"), before);
    }
}

TEST_F(DriverOpeningTest, HelpListsTheCommandsOrShowsOnesUsage) {
    // Both spellings must give the same list on standard output with exit code 0, as help that was
    // asked for is no error.
    for (const char* asked : {"--help", "help"}) {
        DriverRun listed = run(asked);
        EXPECT_EQ(listed.exitCode, 0);
        EXPECT_TRUE(listed.output.starts_with("usage: fkdriver COMMAND [ARGUMENTS]\n")) << listed.output;
        EXPECT_NE(listed.output.find("\n  register DB ACCOUNT\n"), std::string::npos);
    }
    DriverRun one = run("help register");
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.output, "usage: fkdriver register DB ACCOUNT\n"
                          "  print the account's register rows in balance order with running balances\n");
    DriverRun unknown = run("help nowhere");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.errors, "fkdriver help: unknown command 'nowhere'\nusage: fkdriver help [COMMAND]\n");
    // Help takes at most one command name; a second is a usage error even though both exist.
    EXPECT_EQ(run("help register balances").exitCode, 2);
}
} // namespace
