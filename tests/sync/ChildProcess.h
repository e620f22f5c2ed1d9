#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program run as a child process with some environment variables of the test's choosing, its
// standard error going to a file (and its standard output too, when asked). Every wait is bounded; a
// child still running at the end is killed and reaped.
class ChildProcess {
public:
    // `command` is the program (a path, or a name looked up in PATH) and its arguments.
    ChildProcess(std::vector<std::string> command, const std::map<std::string, std::string>& environment,
                 std::string errorPath, const std::string& outputPath = "/dev/null");
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    std::string errors() const;
    // True once `text` appears on standard error within `seconds`.
    bool waitForError(const std::string& text, double seconds) const;
    void signal(int number) const;
    // The exit code; nothing when the child has not ended within `seconds` or was killed by a signal.
    std::optional<int> waitForExit(double seconds);

private:
    pid_t _pid = -1;
    std::string _errorPath;
};
