#pragma once

#include <string>

// Where the handheld users' files live: the "Fenmark Desktop" folder of the Documents folder, a folder
// "NAME(DEVICE)" per handheld user in it, and the users list. The user and device names come from the
// phone: each becomes one safe path component, and every path is checked to lie in the data folder.
class SyncDataFolder {
public:
    // The data folder, made (0700) when missing; std::runtime_error
    // "Existing file preventing the creation of '%@'" when a file is in its place.
    static std::string basePath();
    static std::string usersListPath();
    // "NAME(DEVICE)" in the data folder.
    static std::string userFolder(const std::string& name, const std::string& deviceId);
    // "NAME(DEVICE)/NAME.fkdatabase" in the data folder.
    static std::string databasePath(const std::string& name, const std::string& deviceId);
    // Makes the user's folder (0700) unless it exists; the exception of basePath() when a file is there.
    static void createUserFolder(const std::string& name, const std::string& deviceId);

private:
    static void makeFolder(const std::string& path);
    static std::string checkedInside(const std::string& path);
};
