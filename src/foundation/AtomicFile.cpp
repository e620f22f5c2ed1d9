/*
 * Replaces files whole by filling a temporary file next to the target and renaming it over the
 * target. Each public write resolves the path with writtenPath, lets existingMode refuse what is
 * not a regular file, and then gives replaceAndSync a callback that produces the contents. The
 * helpers beneath throw the bare errno, and replaceAndSync adds the path. Nothing is shared
 * between calls: two writers of one path do not wait for each other, and the last rename wins.
 */
#include "AtomicFile.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Throws errno alone; the caller names the file.
void check(bool succeeded) {
    if (!succeeded) throw std::system_error(errno, std::generic_category());
}

void writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal that arrives before any byte is written is no failure, so the same bytes are
        // offered again.
        if (written < 0 && errno == EINTR) continue;
        check(written >= 0);
        // write may take fewer bytes than offered: 4096 taken of 10000 leaves 5904 for the next
        // round.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

// Copies in blocks, so that a large file never sits in memory whole.
void copyAll(int from, int to) {
    std::array<uint8_t, 64 * 1024> block;
    for (;;) {
        ssize_t length = ::read(from, block.data(), block.size());
        if (length < 0 && errno == EINTR) continue;
        check(length >= 0);
        if (length == 0) return;
        writeAll(to, std::span(block.data(), static_cast<size_t>(length)));
    }
}

// Writes the new contents to the descriptor of the temporary file.
using Contents = std::function<void(int fd)>;

// `temporary` is a copy because mkostemp overwrites its trailing X's in place, and the rename and
// unlink below need the name it chose.
void replace(std::string temporary, const std::string& path, const Contents& contents, mode_t mode) {
    // Stands outside the try block: when it fails there is no file to remove.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    check(fd >= 0);
    try {
        // fchmod sets the bits exactly, untouched by the umask, and does so before any contents
        // are in the file.
        check(::fchmod(fd, mode) == 0);
        contents(fd);
        // The data must be on disk before the rename, or a crash could leave the target's name on
        // an empty or partial file.
        check(::fsync(fd) == 0);
        // The exchange sets fd to -1 before the result is checked, so that the handler does not
        // close the same number again after a failed close.
        check(::close(std::exchange(fd, -1)) == 0);
        check(::rename(temporary.c_str(), path.c_str()) == 0);
    } catch (const std::system_error&) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throwErrno(errno, "opening " + folder);
    int result = ::fsync(fd);
    // Saved at once, as close may overwrite errno.
    int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is all they offer.
    if (result != 0 && error != EINVAL) throwErrno(error, "syncing " + folder);
}

// The file that a write to `path` replaces: a symbolic link (such as /dev/stdout) is written through,
// to the file it names, and stays; one that names nothing is refused rather than replaced.
std::string writtenPath(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, not at what it names. A path with nothing there comes back
    // unchanged and is written as a new file.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) throwErrno(errno, "'" + path + "' is a symbolic link to nothing and cannot be written");
    return resolved.get();
}

// The permission bits of the regular file at `path`; nothing when nothing is there.
std::optional<mode_t> existingMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throwErrno(errno, "writing " + path);
    }
    if (!S_ISREG(info.st_mode))
        throwErrno(S_ISDIR(info.st_mode) ? EISDIR : EINVAL,
                   "'" + path + "' is not a regular file and cannot be replaced");
    // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100644
    // becomes 0644.
    return info.st_mode & 07777;
}

void replaceAndSync(const std::string& path, const Contents& contents, mode_t mode) {
    std::filesystem::path target(path);
    // A bare name such as "a.txt" has no parent path, so its folder is ".". The temporary file has
    // to share the target's folder because rename cannot cross file systems.
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    try {
        // For "/x/a.txt" the template is "/x/.a.txt.XXXXXX".
        replace((folder / ("." + target.filename().string() + ".XXXXXX")).string(), path, contents, mode);
    } catch (const std::system_error& e) {
        throwErrno(e.code().value(), "writing " + path);
    }
    // The rename is a change to the folder, so it is sure to survive a crash only once the folder
    // is synced too.
    syncFolder(folder.string());
}
} // namespace

void AtomicFile::checkReplaceable(const std::string& path) {
    existingMode(writtenPath(path));
}

void AtomicFile::writeAtomically(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
    std::string target = writtenPath(path);
    // Called only for its refusal; the old mode is dropped in favour of `mode`.
    existingMode(target);
    replaceAndSync(
        target, [&](int fd) { writeAll(fd, bytes); }, mode);
}

void AtomicFile::writeKeepingMode(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
    std::string target = writtenPath(path);
    replaceAndSync(
        target, [&](int fd) { writeAll(fd, bytes); }, existingMode(target).value_or(mode));
}

void AtomicFile::copyAtomically(const std::string& from, const std::string& to, mode_t mode) {
    // O_NONBLOCK keeps the open from waiting for a writer when `from` is a FIFO, so that the type
    // check below gets to refuse it.
    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0) throwErrno(errno, "reading " + from);
    try {
        struct stat info {};
        // Asks the open descriptor rather than the path, so the file checked is the file copied
        // even if the path changes meanwhile.
        if (::fstat(source, &info) != 0) throwErrno(errno, "reading " + from);
        if (!S_ISREG(info.st_mode)) throwErrno(EINVAL, "'" + from + "' is not a regular file to copy");
        std::string target = writtenPath(to);
        existingMode(target);
        replaceAndSync(
            target, [&](int fd) { copyAll(source, fd); }, mode);
    } catch (...) {
        ::close(source);
        throw;
    }
    ::close(source);
}

void AtomicFile::makePrivateDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw std::system_error(error, "making " + path);
    // create_directories leaves an existing folder's mode alone and cuts a new one's by the umask,
    // so the mode is set afterwards in both cases.
    if (::chmod(path.c_str(), 0700) != 0) throwErrno(errno, "making " + path);
}
