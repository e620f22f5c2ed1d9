/*
 * Runs the driver program through the shell and judges an export by its exit status, its stderr
 * and the type and mode of the target. HOME points into the scratch folder, so what the driver
 * keeps there goes away with the test.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {
// The driver's exports, run as a user runs them; root's `export-qif ... /dev/null` must leave the
// device alone, so a FIFO stands in for it.
class ExportTargetTest : public ::testing::Test {
protected:
    int run(const std::string& arguments) {
        std::string command = "HOME='" + folder.path().string() + "' " + FKDRIVER_PATH + " " + arguments +
                              " >/dev/null 2>'" + folder.file("stderr") + "'";
        int status = std::system(command.c_str());
        // A command ended by a signal has no exit status; -1 cannot be mistaken for one.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string database() { return "'" + folder.file("one.db") + "'"; }
    mode_t typeAndMode(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode;
    }

    ScratchFolder folder;
};

TEST_F(ExportTargetTest, AFifoIsRefusedAndAnExistingExportKeepsItsMode) {
    ASSERT_EQ(run("new " + database()), 0);
    std::string fifo = folder.file("pipe.qif");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(run("export-qif " + database() + " Checking '" + fifo + "'"), 1);
    EXPECT_TRUE(S_ISFIFO(typeAndMode(fifo)));
    // Each run truncates the stderr file, so this is the text of the refused export alone.
    EXPECT_NE(folder.read("stderr").find("is not a regular file"), std::string::npos)
        << folder.read("stderr");

    std::string exported = folder.write("old.qif", "old");
    ::chmod(exported.c_str(), 0644);
    EXPECT_EQ(run("export-qif " + database() + " Checking '" + exported + "'"), 0) << folder.read("stderr");
    // The value holds the file type as well, so one comparison covers both type and permissions.
    EXPECT_EQ(typeAndMode(exported), S_IFREG | 0644u);
    EXPECT_NE(folder.read("old.qif"), "old");
}
} // namespace
