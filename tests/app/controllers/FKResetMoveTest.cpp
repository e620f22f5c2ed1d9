/*
 * Checks that a document file is renamed beside itself, with its version in the name, and that a
 * failure leaves it where it was. moveAside tries numbered names until one is free; the result
 * carries either a destination or an error. Each test works with real files in its own scratch
 * folder and reads their contents back.
 */
#include "FKResetMove.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
TEST(FKResetMove, TheFileGoesBesideItselfUnderItsVersionNeverOverAnOlderOne) {
    ScratchFolder folder;
    std::string path = folder.write("Ann.fkdatabase", "v17");
    folder.write("Ann_17.fkdatabase", "older");
    FKResetMove::Result result = FKResetMove::moveAside(path, 17);
    // Ann_17 is taken by the older file, so the second attempt adds _2.
    EXPECT_EQ(result.destination, folder.file("Ann_17_2.fkdatabase"));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(folder.read("Ann_17.fkdatabase"), "older");
    EXPECT_EQ(folder.read("Ann_17_2.fkdatabase"), "v17");
    EXPECT_FALSE(std::filesystem::exists(path));

    path = folder.write("Ann.fkdatabase", "again");
    EXPECT_EQ(FKResetMove::moveAside(path, 17).destination, folder.file("Ann_17_3.fkdatabase"));
}

TEST(FKResetMove, EverySuffixTakenLeavesTheFileWithAnError) {
    ScratchFolder folder;
    std::string path = folder.write("Bob.fkdatabase", "v16");
    // Asks destination for each name in turn, so the folder holds exactly those that moveAside
    // would try.
    for (int attempt = 1; attempt <= FKResetMove::kLastSuffix; ++attempt)
        folder.write(std::filesystem::path(FKResetMove::destination(path, 16, attempt)).filename(), "");
    FKResetMove::Result full = FKResetMove::moveAside(path, 16);
    EXPECT_EQ(full.destination, "");
    EXPECT_NE(full.error.find("could not be renamed"), std::string::npos);
    EXPECT_EQ(folder.read("Bob.fkdatabase"), "v16");
}

// Root writes into any folder: the move then runs in a child process as nobody.
TEST(FKResetMove, AFolderThatRefusesLeavesTheFileWithAnError) {
    ScratchFolder readOnly;
    std::string locked = readOnly.write("Ann.fkdatabase", "v17");
    // Renaming needs write permission on the folder, not on the file.
    ASSERT_EQ(::chmod(readOnly.path().c_str(), 0555), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // The child leaves by _exit, so it runs neither destructors nor the remaining tests; 3
        // means it could not give up root.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
        FKResetMove::Result refused = FKResetMove::moveAside(locked, 17);
        ::_exit(refused.destination.empty() && refused.error.find("Permission denied") != std::string::npos
                    ? 0
                    : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(readOnly.path().c_str(), 0700);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readOnly.names(), std::vector<std::string>{"Ann.fkdatabase"});
    EXPECT_EQ(readOnly.read("Ann.fkdatabase"), "v17");
}
} // namespace
