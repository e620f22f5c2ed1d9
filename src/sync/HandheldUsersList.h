#pragma once

#include <map>
#include <optional>
#include <string>

// The handheld users list: device identifier to user name, an XML property list in the data folder.
// A missing or unreadable file is an empty list.
class HandheldUsersList {
public:
    using Users = std::map<std::string, std::string>;

    static Users read();
    static bool contains(const std::string& deviceId);
    // Registers the device under `name`. A device whose name changed takes its database along to the
    // new user folder. An unchanged entry leaves the file alone; otherwise it is rewritten atomically.
    static void registerHandheld(const std::string& name, const std::string& deviceId);

private:
    static void moveDatabase(const std::string& oldName, const std::string& newName,
                             const std::string& deviceId);
    static void write(const Users& users);
};
