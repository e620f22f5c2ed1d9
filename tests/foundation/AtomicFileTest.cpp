/*
 * Checks the replacing of files as a whole: the mode of the result, what a failure leaves behind,
 * which targets are refused, how symbolic links are treated, and the making of private
 * directories. The tests work in scratch folders and look at contents, mode bits and the list of
 * names, where a forgotten temporary file would show up as an extra entry. Failures are real ones
 * from the system, provoked by a size limit, a directory in the target's place or a missing
 * parent.
 */
#include "AtomicFile.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>

namespace {
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so a
    // comparison with 0600 is exact. If stat fails, the zeroed info gives mode 0.
    return info.st_mode & 07777;
}

// Makes every write past `limit` bytes fail with EFBIG, as a full disk would fail it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        // By default SIGXFSZ ends the process; with the signal ignored, the write returns EFBIG
        // instead.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = _old;
        // Only the soft limit goes down. An unprivileged process cannot raise a lowered hard limit
        // again, so the destructor could not restore it.
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        // The handler comes back after the limit, so no write can meet the low limit while the
        // signal is deadly again.
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int);
};
} // namespace

TEST(AtomicFile, ReplacesTheFileWithExactlyTheModeAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    std::string path = folder.write("users", "old contents");
    AtomicFile::writeAtomically(path, bytesOf("new"));
    EXPECT_EQ(folder.read("users"), "new");
    EXPECT_EQ(modeOf(path), 0600u);
    // The target is new here and the mode is given, while the call above took the default of 0600
    // on an existing file.
    AtomicFile::writeAtomically(folder.file("export.qif"), bytesOf("!Type:Bank\r"), 0644);
    EXPECT_EQ(modeOf(folder.file("export.qif")), 0644u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"export.qif", "users"}));
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
    ScratchFolder folder;
    std::string path = folder.write("defaults.plist", "old contents");
    try {
        // The limit lives inside the try block, so unwinding lifts it before the handler's checks
        // run. The text is 32 bytes long, so at most its first 4 can reach the disk before a write
        // fails.
        FileSizeLimit limit(4);
        AtomicFile::writeAtomically(path, bytesOf("contents too large for the limit"));
        ADD_FAILURE() << "the write did not fail";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), EFBIG);
        // The message has to name both the file the caller asked for and the system's reason.
        EXPECT_NE(std::string(e.what()).find("defaults.plist"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
    }
    EXPECT_EQ(folder.read("defaults.plist"), "old contents");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"defaults.plist"});
}

TEST(AtomicFile, AFailedRenameRemovesTheTemporaryFile) {
    ScratchFolder folder;
    // A plain file cannot be renamed over a directory, least of all one with something in it, so
    // the call must throw and the listing must still show the directory alone.
    std::filesystem::create_directories(folder.path() / "taken" / "inside");
    EXPECT_THROW(AtomicFile::writeAtomically(folder.file("taken"), bytesOf("x")), std::system_error);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"taken"});
    // The parent directory does not exist, and the call has to report that rather than create it.
    EXPECT_THROW(AtomicFile::writeAtomically(folder.file("absent/file"), bytesOf("x")), std::system_error);
}

TEST(AtomicFile, OnlyARegularFileOrNothingIsReplaced) {
    ScratchFolder folder;
    std::string fifo = folder.file("export.qif");
    // Opening a FIFO for writing normally waits for a reader, so a target opened before its type
    // is checked could hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(folder.file("folder"));
    for (const std::string& path : {fifo, folder.file("folder")}) {
        EXPECT_THROW(AtomicFile::writeAtomically(path, bytesOf("x")), std::system_error) << path;
        EXPECT_THROW(AtomicFile::writeKeepingMode(path, bytesOf("x")), std::system_error) << path;
        EXPECT_THROW(AtomicFile::checkReplaceable(path), std::system_error) << path;
    }
    struct stat info {};
    // lstat looks at the name itself and shows that no regular file has taken the FIFO's place.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"export.qif", "folder"}));
    // These two calls pass by not throwing: a name that is still free and an existing empty file
    // are both acceptable targets.
    AtomicFile::checkReplaceable(folder.file("new.qif"));
    AtomicFile::checkReplaceable(folder.write("old.qif", ""));
}

// A link (as /dev/stdout is one) is written through and stays a link; one to nothing is refused and
// left as it was, since replacing it would put a plain file in its place.
TEST(AtomicFile, ASymbolicLinkIsWrittenThroughOrRefused) {
    ScratchFolder folder;
    std::string target = folder.write("target.qif", "old");
    std::string link = folder.file("link.qif"), dangling = folder.file("dangling.qif");
    std::filesystem::create_symlink(target, link);
    std::filesystem::create_symlink(folder.file("missing.qif"), dangling);
    // Wrapping the three ways of writing in one signature lets the same checks run on each. The
    // copy captures folder because it needs a source file, which it makes there.
    const std::pair<const char*, std::function<void(const std::string&)>> writes[] = {
        {"atomically", [](const std::string& path) { AtomicFile::writeAtomically(path, bytesOf("new")); }},
        {"keeping the mode",
         [](const std::string& path) { AtomicFile::writeKeepingMode(path, bytesOf("new")); }},
        {"as a copy",
         [&](const std::string& path) { AtomicFile::copyAtomically(folder.write("new", "new"), path); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // Puts the old text back, so that the "new" left by the previous round cannot satisfy the
        // check below.
        folder.write("target.qif", "old");
        write(link);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(folder.read("target.qif"), "new");
        EXPECT_THROW(write(dangling), std::system_error);
        EXPECT_THROW(AtomicFile::checkReplaceable(dangling), std::system_error);
        EXPECT_TRUE(std::filesystem::is_symlink(dangling));
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(std::filesystem::exists(folder.file("missing.qif")));
    }
}

TEST(AtomicFile, WritingKeepingTheModeLeavesAnExistingFilesPermissions) {
    ScratchFolder folder;
    // The mode of a freshly written file depends on the umask, so chmod sets a known one that
    // differs from the 0600 default.
    std::string path = folder.write("export.qif", "old");
    ::chmod(path.c_str(), 0644);
    AtomicFile::writeKeepingMode(path, bytesOf("new"));
    EXPECT_EQ(folder.read("export.qif"), "new");
    EXPECT_EQ(modeOf(path), 0644u);
    // With no file there is no mode to keep, and the private default applies.
    AtomicFile::writeKeepingMode(folder.file("fresh.qif"), bytesOf("new"));
    EXPECT_EQ(modeOf(folder.file("fresh.qif")), 0600u);
}

TEST(AtomicFile, CopiesAFileLargerThanABlockExactlyAndRefusesWhatIsNoRegularFile) {
    ScratchFolder folder;
    // The bytes repeat every 251 positions. As 251 is an odd prime, no power-of-two block size is
    // a multiple of it: 4096 leaves a remainder of 80, so a block that was lost, doubled or
    // swapped would show in the comparison.
    std::string bytes(300 * 1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    std::string from = folder.write("phone.db", bytes);
    std::string to = folder.write("desktop.fkdatabase", "old");
    AtomicFile::copyAtomically(from, to);
    EXPECT_EQ(folder.read("desktop.fkdatabase"), bytes);
    EXPECT_EQ(modeOf(to), 0600u);

    std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(AtomicFile::copyAtomically(fifo, to), std::system_error); // without waiting for a writer
    EXPECT_THROW(AtomicFile::copyAtomically(folder.path().string(), to), std::system_error);
    EXPECT_THROW(AtomicFile::copyAtomically(folder.file("absent"), to), std::system_error);
    EXPECT_THROW(AtomicFile::copyAtomically(from, fifo), std::system_error);
    // None of the four refused copies may have touched the earlier result.
    EXPECT_EQ(folder.read("desktop.fkdatabase"), bytes);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"desktop.fkdatabase", "fifo", "phone.db"}));
}

TEST(AtomicFile, MakePrivateDirectoryMakesParentsAndTightensTheLastFolder) {
    ScratchFolder folder;
    // Documents does not exist yet either, so a parent has to be made along with the last folder.
    std::string data = folder.file("Documents/Fenmark Desktop");
    AtomicFile::makePrivateDirectory(data);
    EXPECT_EQ(modeOf(data), 0700u);
    ::chmod(data.c_str(), 0755);
    // The directory now exists with mode 0755, so this call must tighten it and not merely accept
    // it.
    AtomicFile::makePrivateDirectory(data);
    EXPECT_EQ(modeOf(data), 0700u);
    // A regular file can be neither a parent of the directory nor the directory itself; the second
    // check reuses the file written by the first.
    EXPECT_THROW(AtomicFile::makePrivateDirectory(folder.write("file", "") + "/sub"), std::system_error);
    EXPECT_THROW(AtomicFile::makePrivateDirectory(folder.file("file")), std::system_error);
}
