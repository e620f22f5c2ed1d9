/*
 * Runs the driver's merge command through a shell and checks its exit code, its printed text and
 * the database files it leaves behind.
 */
#include "SyncMergeFixture.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {
class MergeCommandTest : public SyncMergeFixture {
protected:
    struct Run {
        int exitCode;
        std::string output;
        std::string errors;
    };
    // The command gets the same HOME as this process, so the path that databasePath works out in a
    // test is the file the command writes.
    Run merge(const std::string& options) {
        std::string command = "HOME='" + folder.path().string() + "' XDG_CONFIG_HOME='" +
                              folder.file("config") + "' " + FKDRIVER_PATH + " merge '" + receivedPath() +
                              "' " + options + " >'" + folder.file("out") + "' 2>'" + folder.file("errors") +
                              "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read("out"), folder.read("errors")};
    }
};

TEST_F(MergeCommandTest, RunsTheFrontEndsMergeAndPrintsItsResult) {
    handheld(
        "INSERT INTO classes (identifier, uid, name, deleted, modified) VALUES (1, X'01', 'Work', 0, 1);");
    std::string database = SyncDataFolder::databasePath("Ann", "0A1B");

    // Ann's phone has no desktop database yet, so without the option the merge is refused and the
    // database field stays empty.
    Run refused = merge("");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "result\t-2\ndatabase\t\n");

    Run first = merge("--allow-new-device");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.output, "result\t4\ndatabase\t" + database + "\n");
    EXPECT_EQ(SqlFile(database).value("SELECT name, modified FROM classes"), "Work|0");

    // The desktop still says Work, so mode 2 shows its direction: the phone's Job gives way even
    // though it is marked modified.
    SqlFile(receivedPath()).exec("UPDATE classes SET name = 'Job', modified = 1");
    EXPECT_EQ(merge("--mode 2").output, "result\t0\ndatabase\t" + database + "\n");
    EXPECT_EQ(SqlFile(receivedPath()).value("SELECT name FROM classes"), "Work");
}

TEST_F(MergeCommandTest, PrintsWhyNothingWasMerged) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the command reads it.
    std::ofstream(receivedPath()) << "not a database";
    Run run = merge("--allow-new-device");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "fkdriver merge: The database received from the phone could not be read.\n");
}
} // namespace
