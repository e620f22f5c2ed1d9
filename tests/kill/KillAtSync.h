#pragma once

#include <cstdlib>
#include <string>
#include <sys/wait.h>

// Runs a command under strace, which kills it with SIGKILL as it enters its Nth disk sync (fdatasync
// or fsync): what a kill or a power cut at that moment leaves in its files.
class KillAtSync {
public:
    enum class Outcome { Killed, Finished, Failed };

    // strace is installed and may trace here (a container may forbid ptrace).
    static bool available() { return std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0; }

    // `command` is a shell command line; its output is dropped.
    static Outcome run(const std::string& command, int sync) {
        // The leak checker cannot work under ptrace.
        std::string line = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fdatasync,fsync "
                           "-e inject=fdatasync,fsync:signal=KILL:when=" +
                           std::to_string(sync) + " " + command + " >/dev/null 2>&1";
        int status = std::system(line.c_str());
        bool killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                      (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        if (killed) return Outcome::Killed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
    }
};
