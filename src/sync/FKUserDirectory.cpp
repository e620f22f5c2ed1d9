/*
 * Works out which handheld user is meant and where that user's database lies, from a map of device
 * identifier to name. Lookups that find nothing give the standalone user, whose device is empty,
 * instead of an error. The chosen user is kept in the defaults as a name and a device, which
 * currentUser turns back into a user through resolve.
 */
#include "FKUserDirectory.h"

#include "FKDNameComparison.h"
#include "FKiPhoneSyncController.h"
#include "SyncDataFolder.h"
#include "UserDefaults.h"

#include <algorithm>
#include <fmt/format.h>

std::vector<FKUserDirectory::User> FKUserDirectory::handheldUsers() const {
    std::vector<User> users;
    for (const auto& [deviceId, name] : _users)
        users.push_back({name, deviceId});
    return users;
}

std::vector<std::string> FKUserDirectory::palmUsers() const {
    std::vector<std::string> names;
    for (const auto& [deviceId, name] : _users)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Only exact repeats were dropped, so names that differ just in case both stay, in key order
    // because the sort is stable.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return FKDCompareNames(a, b) < 0; });
    return names;
}

FKUserDirectory::User FKUserDirectory::resolve(const std::string& name, const std::string& deviceHint) const {
    // The hint counts only while its device still carries this name; otherwise the search below
    // decides.
    if (auto hinted = _users.find(deviceHint); hinted != _users.end() && hinted->second == name)
        return {name, deviceHint};
    for (const auto& [deviceId, userName] : _users)
        if (userName == name) return {name, deviceId};
    return {kStandaloneUserName, {}};
}

FKUserDirectory::User FKUserDirectory::userForDevice(const std::string& deviceId) const {
    auto entry = _users.find(deviceId);
    if (deviceId.empty() || entry == _users.end()) return {kStandaloneUserName, {}};
    return {entry->second, deviceId};
}

std::string FKUserDirectory::title(const User& user) const {
    auto sameName = [&](const auto& entry) { return entry.second == user.name; };
    // Ann on A1 and Ann on B2 become "Ann (A1)" and "Ann (B2)"; a single Ann stays "Ann".
    if (user.standalone() || std::count_if(_users.begin(), _users.end(), sameName) < 2) return user.name;
    return fmt::format("{} ({})", user.name, user.deviceId);
}

FKUserDirectory::User FKUserDirectory::currentUser(UserDefaults& defaults) const {
    std::string name = defaults.stringForKey(kCurrentiPhoneUserKey);
    // A stored name that has left the list gives the standalone user, and the stored choice is not
    // overwritten.
    if (!name.empty()) return resolve(name, defaults.stringForKey(kCurrentiPhoneDeviceKey));
    if (_users.empty()) return {kStandaloneUserName, {}};
    User first{_users.begin()->second, _users.begin()->first};
    storeCurrentUser(defaults, first);
    return first;
}

void FKUserDirectory::storeCurrentUser(UserDefaults& defaults, const User& user) {
    defaults.setObject(user.name, kCurrentiPhoneUserKey);
    defaults.setObject(user.deviceId, kCurrentiPhoneDeviceKey);
}

std::string FKUserDirectory::databaseName(const User& user) {
    if (user.standalone()) return kStandaloneUserName;
    return fmt::format("{}({})/{}", user.name, user.deviceId, user.name);
}

std::string FKUserDirectory::databasePath(const User& user) {
    if (user.standalone())
        return fmt::format("{}/{}.fkdatabase", SyncDataFolder::basePath(), kStandaloneUserName);
    // The folder is made before the path is returned, so that a caller can create the file there.
    SyncDataFolder::createUserFolder(user.name, user.deviceId);
    return SyncDataFolder::databasePath(user.name, user.deviceId);
}
