#include "SyncFileOperations.h"

#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

bool SyncFileOperations::exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void SyncFileOperations::copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "reading " + from);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "reading " + from);
    AtomicFile::writeAtomically(to, bytes);
}

void SyncFileOperations::move(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return;
    if (errno != EXDEV) throw std::system_error(errno, std::generic_category(), "moving " + from);
    copy(from, to);
    std::filesystem::remove(from);
}
