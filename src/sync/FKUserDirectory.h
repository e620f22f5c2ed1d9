#pragma once

#include "HandheldUsersList.h"

#include <string>
#include <vector>

class UserDefaults;

// The handheld users as the desktop offers them, and where each one's database lies. A user is a name
// and a device; two phones may carry one name, so the device tells their databases apart. A name in
// no entry of the list is the standalone user.
class FKUserDirectory {
public:
    static constexpr const char* kStandaloneUserName = "Standalone";

    struct User {
        std::string name;
        std::string deviceId; // empty for the standalone user
        bool standalone() const { return deviceId.empty(); }
        bool operator==(const User&) const = default;
    };

    explicit FKUserDirectory(HandheldUsersList::Users users) : _users(std::move(users)) {}
    // The users list as the file holds it now.
    static FKUserDirectory read() { return FKUserDirectory(HandheldUsersList::read()); }

    // Device identifier to name, in key order.
    const HandheldUsersList::Users& users() const { return _users; }
    // Every user, in the list's key order.
    std::vector<User> handheldUsers() const;
    // The names, each once, sorted blind to case: the password window's choice.
    std::vector<std::string> palmUsers() const;

    // The user a name stands for: the hinted device when it carries that name, else the first device in
    // key order with exactly that name, else the standalone user.
    User resolve(const std::string& name, const std::string& deviceHint = {}) const;
    // The device's entry; the standalone user for an empty or unknown device.
    User userForDevice(const std::string& deviceId) const;
    // The name, followed by " (DEVICE)" when another device carries the same name.
    std::string title(const User& user) const;

    // The user chosen last ("CurrentIPhoneUser" and "CurrentIPhoneDevice"); when none was, the first
    // handheld user, which is then stored as chosen.
    User currentUser(UserDefaults& defaults) const;
    static void storeCurrentUser(UserDefaults& defaults, const User& user);

    // "NAME(DEVICE)/NAME", or "Standalone".
    static std::string databaseName(const User& user);
    // The database file in the data folder; the data folder and the user's folder are made (0700) when
    // missing. std::runtime_error when a file stands where a folder should be.
    static std::string databasePath(const User& user);

private:
    HandheldUsersList::Users _users;
};
