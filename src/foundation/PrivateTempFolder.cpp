#include "PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>

namespace {
std::string temporaryRoot() {
    const char* root = std::getenv("TMPDIR");
    return root && root[0] == '/' ? root : "/tmp";
}
} // namespace

PrivateTempFolder::PrivateTempFolder() {
    std::string pattern = (std::filesystem::path(temporaryRoot()) / "fenmark-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "making " + pattern);
    _path = pattern;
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
    return TempFile(fd, pattern);
}
