/*
 * Builds the paths of the handheld users' files and makes the folders they need. The paths build
 * on one another, from the data folder through the user folder to the database, and each starts at
 * basePath(), so asking for a path already makes the data folder. The user folder is left to
 * createUserFolder().
 */
#include "SyncDataFolder.h"

#include "AtomicFile.h"
#include "DocumentsFolder.h"
#include "SafePath.h"
#include <stdexcept>

#include <filesystem>
#include <fmt/format.h>

std::string SyncDataFolder::basePath() {
    std::string base = DocumentsFolder::path() + "/Fenmark Desktop";
    makeFolder(base);
    return base;
}

std::string SyncDataFolder::usersListPath() {
    return basePath() + "/iPhoneUsers/users";
}

std::string SyncDataFolder::userFolder(const std::string& name, const std::string& deviceId) {
    return checkedInside(
        fmt::format("{}/{}({})", basePath(), SafePath::component(name), SafePath::component(deviceId)));
}

std::string SyncDataFolder::databasePath(const std::string& name, const std::string& deviceId) {
    // With components that need no change, "Ann" and "42" give "Ann(42)/Ann.fkdatabase" in the
    // data folder.
    return checkedInside(
        fmt::format("{}/{}.fkdatabase", userFolder(name, deviceId), SafePath::component(name)));
}

void SyncDataFolder::createUserFolder(const std::string& name, const std::string& deviceId) {
    makeFolder(userFolder(name, deviceId));
}

void SyncDataFolder::makeFolder(const std::string& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    // status() follows links, so a symbolic link to a folder counts as one.
    if (std::filesystem::is_directory(status)) return;
    // A folder another process makes meanwhile is no obstacle: only a file is.
    if (std::filesystem::exists(status))
        throw std::runtime_error(fmt::format("Existing file preventing the creation of '{}'", path));
    AtomicFile::makePrivateDirectory(path);
}

std::string SyncDataFolder::checkedInside(const std::string& path) {
    if (!SafePath::isInside(path, DocumentsFolder::path() + "/Fenmark Desktop"))
        throw std::runtime_error(fmt::format("'{}' lies outside the data folder", path));
    return path;
}
