/*
 * Keeps the driver's commands in one list sorted by name, filled by static registrations and
 * searched by name.
 */
#include "DriverCommand.h"

#include <algorithm>

namespace {
std::vector<DriverCommand>& registry() {
    // Built on first use, because registrations in other files may run before this file's own
    // statics would be initialized.
    static std::vector<DriverCommand> commands;
    return commands;
}
} // namespace

void DriverCommands::add(DriverCommand command) {
    auto& commands = registry();
    auto at = std::lower_bound(commands.begin(), commands.end(), command.name,
                               [](const DriverCommand& c, const std::string& n) { return c.name < n; });
    commands.insert(at, std::move(command));
}

const std::vector<DriverCommand>& DriverCommands::all() {
    return registry();
}

const DriverCommand* DriverCommands::find(const std::string& name) {
    for (const auto& c : registry())
        if (c.name == name) return &c;
    return nullptr;
}
