/*
 * Finds folders from environment variables first, then from the account entry, ending at "/" when
 * neither gives a home.
 */
#include "XdgFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string XdgFolder::home() {
    if (const char* home = std::getenv("HOME"); home && home[0]) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // pw_dir points into buffer, so it is copied into the result before buffer goes.
    return found ? found->pw_dir : "/";
}

std::string XdgFolder::path(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return home() + "/" + underHome;
}
