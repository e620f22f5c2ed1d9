#pragma once

#include "DriverArguments.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// One command of the driver. A command file registers its commands with a static DriverRegistration,
// so adding a command touches no other file.
struct DriverCommand {
    std::string name;
    std::string usage;           // the arguments, as shown by `help`
    std::string summary;         // one line
    std::set<std::string> flags; // options that take no value
    // Exit code: 0 success, 1 failed operation (error already on standard error).
    std::function<int(DriverArguments&)> run;
    // The command writes the database file given first: the run holds that file's lock file.
    bool writesDatabase = false;
};

class DriverCommands {
public:
    static void add(DriverCommand command);
    static const std::vector<DriverCommand>& all();
    static const DriverCommand* find(const std::string& name);
};

struct DriverRegistration {
    explicit DriverRegistration(DriverCommand command) { DriverCommands::add(std::move(command)); }
};
