/*
 * Finds the command named by the first word, parses the rest and runs it, turning exceptions into
 * messages and exit codes. The commands come from DriverRegistration objects such as the one for
 * help below, so main needs no list of them.
 */
#include "DriverCommand.h"
#include "DriverDatabaseLock.h"
#include "Log.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {
void printHelp() {
    std::printf("usage: fkdriver COMMAND [ARGUMENTS]\n       fkdriver help COMMAND\n\ncommands:\n");
    for (const auto& c : DriverCommands::all())
        std::printf("  %s %s\n      %s\n", c.name.c_str(), c.usage.c_str(), c.summary.c_str());
}

// The stream is a parameter because help writes usage to standard output and errors write it to
// standard error.
void printUsage(const DriverCommand& command, FILE* out) {
    std::fprintf(out, "usage: fkdriver %s %s\n", command.name.c_str(), command.usage.c_str());
}

int helpCommand(DriverArguments& args) {
    auto name = args.optionalPositional(0);
    args.finish(1);
    if (!name) {
        printHelp();
        return 0;
    }
    const DriverCommand* command = DriverCommands::find(*name);
    if (!command) throw UsageError("unknown command '" + *name + "'");
    printUsage(*command, stdout);
    std::printf("  %s\n", command->summary.c_str());
    return 0;
}

const DriverRegistration
    help({"help", "[COMMAND]", "list the commands, or show one command's usage", {}, helpCommand});
} // namespace

int main(int argc, char** argv) {
    // Writing to a closed pipe or socket then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    setLogOutput(stderr);
    if (argc < 2) {
        printHelp();
        return 2;
    }
    std::string name = argv[1];
    // Only the name is mapped, so "--help report" works like "help report".
    const DriverCommand* command = DriverCommands::find(name == "--help" ? "help" : name);
    if (!command) {
        std::fprintf(stderr, "fkdriver: unknown command '%s' (try 'fkdriver help')\n", argv[1]);
        return 2;
    }
    std::vector<std::string> words(argv + 2, argv + argc);
    try {
        DriverArguments args(words, command->flags);
        // Declared outside the if so that the lock lasts until the command has returned or thrown.
        std::optional<DriverDatabaseLock> lock;
        if (command->writesDatabase) {
            const std::string& database = args.positional(0, "DB");
            lock.emplace(database);
            if (!lock->held()) {
                std::fprintf(stderr, "fkdriver %s: %s is held by another program, or cannot be made.\n",
                             command->name.c_str(), FKLockFileForPath(database).c_str());
                return 1;
            }
        }
        return command->run(args);
    } catch (const UsageError& e) {
        // Handlers are tried in order, so this one stands before the general one: wrong usage ends
        // with 2, other failures with 1.
        std::fprintf(stderr, "fkdriver %s: %s\n", command->name.c_str(), e.what());
        printUsage(*command, stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fkdriver %s: %s\n", command->name.c_str(), e.what());
        return 1;
    }
}
