/*
 * Makes a private folder for temporary files and deletes it with the object. The first
 * construction in a process sweeps the temporary root for folders left by dead processes, then
 * each construction makes its folder and writes the process id into it. A sweep in another process
 * relies on that id, so a folder without a readable one is left alone.
 */
#include "PrivateTempFolder.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
constexpr const char* kPrefix = "fenmark-";
// The file in each folder that names the process owning it.
constexpr const char* kOwnerFile = "pid";

std::string temporaryRoot() {
    // A relative TMPDIR is ignored, as its meaning would change with the working directory.
    const char* root = std::getenv("TMPDIR");
    return root && root[0] == '/' ? root : "/tmp";
}

void recordOwner(const std::string& folder) {
    std::string pid = std::to_string(::getpid());
    std::string path = folder + "/" + kOwnerFile;
    // O_EXCL makes the open fail if the name already exists, even as a symbolic link.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::write(fd, pid.data(), pid.size()) == ssize_t(pid.size());
    int error = errno;
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) throw std::system_error(error, std::generic_category(), "writing " + path);
}

// The owner recorded in one of our folders; nothing when it is not ours or names no process (yet).
std::optional<pid_t> ownerOf(const std::filesystem::path& folder) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link with our prefix is not taken for a folder.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return std::nullopt;
    std::ifstream file(folder / kOwnerFile);
    std::string text;
    std::getline(file, text);
    pid_t pid = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    // The whole first line must be a positive number: "", "12x" and "0" all give nothing. Zero and
    // negative ids must not reach kill, where they stand for process groups.
    if (error != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

bool processIsGone(pid_t pid) {
    // Signal 0 only tests for existence. EPERM means the process exists under another user, so
    // only ESRCH counts as gone; a reused id keeps the folder.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}
} // namespace

PrivateTempFolder::PrivateTempFolder() {
    static std::once_flag swept;
    std::call_once(swept, removeAbandoned);
    std::string pattern =
        (std::filesystem::path(temporaryRoot()) / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "making " + pattern);
    _path = pattern;
    // The destructor does not run when the constructor throws, so the new folder must be removed
    // here.
    try {
        recordOwner(_path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
        throw;
    }
}

// A process killed in the middle of a merge leaves a copy of the user's data behind.
void PrivateTempFolder::removeAbandoned() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temporaryRoot(), error)) {
        if (!entry.path().filename().string().starts_with(kPrefix)) continue;
        auto owner = ownerOf(entry.path());
        if (owner && processIsGone(*owner)) std::filesystem::remove_all(entry.path(), error);
    }
}

PrivateTempFolder::~PrivateTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

PrivateTempFolder& PrivateTempFolder::shared() {
    static PrivateTempFolder folder;
    return folder;
}

TempFile PrivateTempFolder::makeTempFile(const std::string& prefix) const {
    std::string pattern = (std::filesystem::path(_path) / (prefix + "XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "making " + pattern);
    // mkostemp has written the final name into `pattern`, which goes to the TempFile along with
    // the descriptor.
    return TempFile(fd, pattern);
}
