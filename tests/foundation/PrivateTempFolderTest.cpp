/*
 * Checks the temporary folder that holds a process's private files: where it is made, who may
 * enter it, the files made in it and its removal. The folder contains a pid file naming its owner.
 * That file ties the tests together, since a later process uses it to tell folders still in use
 * from those of processes that are gone, and clears away the latter.
 */
#include "PrivateTempFolder.h"
#include "EnvironmentScope.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The word struct is needed because stat is also the name of a function.
struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}
} // namespace

TEST(PrivateTempFolder, IsAFolderOnlyItsUserCanEnterUnderTmpdirAndGoesWithItsContents) {
    ScratchFolder root;
    // Has to be set before the folder is made, as TMPDIR decides where it goes.
    EnvironmentScope tmpdir("TMPDIR", root.path().c_str());
    std::string path;
    {
        PrivateTempFolder folder;
        path = folder.path();
        EXPECT_EQ(std::filesystem::path(path).parent_path(), root.path());
        struct stat info = statOf(path);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(ScratchFolder::readFile(path + "/pid"), std::to_string(::getpid()));
        // Leaves a file behind, so that the removal has to cope with a folder that is not empty.
        folder.makeTempFile("FenmarkDatabase");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrivateTempFolder, MakesNewPrivateFilesOpenForWriting) {
    PrivateTempFolder folder;
    TempFile first = folder.makeTempFile("FenmarkDatabase");
    TempFile second = folder.makeTempFile("FenmarkDatabase");
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(std::filesystem::path(first.path()).parent_path(), folder.path());
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(std::filesystem::path(first.path()).filename().string().rfind("FenmarkDatabase", 0), 0u);
    EXPECT_EQ(statOf(first.path()).st_mode & 07777, 0600u);
    // Writes through the descriptor as handed over, without opening the path again.
    EXPECT_EQ(::write(first.fd(), "SQLite", 6), 6);
    EXPECT_EQ(std::filesystem::file_size(first.path()), 6u);
    // Callers that want only the name may take it as a string.
    const std::string name = folder.makeTempFile("backup");
    EXPECT_TRUE(std::filesystem::exists(name));
}

TEST(PrivateTempFolder, ARelativeTmpdirIsIgnored) {
    EnvironmentScope tmpdir("TMPDIR", "relative");
    PrivateTempFolder folder;
    // The fallback is /tmp, not a folder below the current directory.
    EXPECT_EQ(std::filesystem::path(folder.path()).parent_path(), "/tmp");
}

// A killed merge leaves its folder, holding the user's data, behind; the next process clears it.
TEST(PrivateTempFolder, TheNextProcessRemovesTheFoldersOfProcessesThatAreGone) {
    ScratchFolder root;
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    if (dead == 0) ::_exit(0);
    // Until it is waited for, an ended child still occupies its pid and would look alive.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    // Only the first folder may go: it has the right prefix and a dead owner. The second belongs
    // to this running process, the third has no valid number as its pid, and the fourth has a
    // foreign prefix.
    const std::pair<std::string, std::string> owners[] = {
        {"fenmark-dead01", std::to_string(dead)},
        {"fenmark-live01", std::to_string(::getpid())},
        {"fenmark-bad001", "12x"},
        {"other-dead01", std::to_string(dead)},
    };
    for (const auto& [name, pid] : owners) {
        std::filesystem::create_directory(root.path() / name);
        root.write(name + "/pid", pid);
        root.write(name + "/FenmarkDatabase.db", "SQLite format 3");
    }
    // With no pid file, nothing says that the owner is gone, so this folder stays too.
    std::filesystem::create_directory(root.path() / "fenmark-nopid1");

    std::string command = "TMPDIR='" + root.path().string() + "' HOME='" + root.path().string() + "' " +
                          FKDRIVER_PATH + " merge '" + root.file("absent.db") + "' >/dev/null 2>&1";
    // The status does not matter, as the database to merge is absent; the run is there for the
    // clearing. The driver's own folder must not show up in the list below either.
    std::system(command.c_str());
    EXPECT_EQ(root.names(), (std::vector<std::string>{"fenmark-bad001", "fenmark-live01", "fenmark-nopid1",
                                                      "other-dead01"}));
}
