#include "HandheldUsersList.h"

#include "AtomicFile.h"
#include "FileLock.h"
#include "PropertyList.h"
#include "SyncDataFolder.h"
#include "SyncFileOperations.h"

#include <filesystem>

HandheldUsersList::Users HandheldUsersList::read() {
    Users users;
    auto list = PropertyList::readFile(SyncDataFolder::usersListPath());
    const Value::Dictionary* entries = list ? list->dictionary() : nullptr;
    if (!entries) return users;
    for (const auto& [deviceId, name] : *entries)
        if (name.string()) users[deviceId] = *name.string();
    return users;
}

bool HandheldUsersList::contains(const std::string& deviceId) {
    return read().count(deviceId) != 0;
}

// Merges in other processes register their phones at the same time; each reads the list only once it
// holds the lock, so no entry is lost to a write from an older read.
void HandheldUsersList::registerHandheld(const std::string& name, const std::string& deviceId) {
    std::string folder = std::filesystem::path(SyncDataFolder::usersListPath()).parent_path().string();
    AtomicFile::makePrivateDirectory(folder);
    FileLock lock(folder + "/users.lock");
    Users users = read();
    auto entry = users.find(deviceId);
    if (entry != users.end() && entry->second == name) return;
    if (entry != users.end()) moveDatabase(entry->second, name, deviceId);
    users[deviceId] = name;
    write(users);
}

// The old folder stays behind; the new one must not hold a database yet, which the move would lose.
void HandheldUsersList::moveDatabase(const std::string& oldName, const std::string& newName,
                                     const std::string& deviceId) {
    std::string from = SyncDataFolder::databasePath(oldName, deviceId);
    if (!SyncFileOperations::exists(from)) return;
    SyncDataFolder::createUserFolder(newName, deviceId);
    std::string to = SyncDataFolder::databasePath(newName, deviceId);
    if (SyncFileOperations::exists(to)) return;
    SyncFileOperations::move(from, to);
}

void HandheldUsersList::write(const Users& users) {
    Value::Dictionary entries;
    for (const auto& [deviceId, name] : users)
        entries[deviceId] = name;
    PropertyList::writeFile(SyncDataFolder::usersListPath(), entries);
}
