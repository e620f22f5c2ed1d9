/*
 * Starts a program with its output and errors going to files, then follows it by polling: the
 * error file for text, waitpid for its end. The methods share _pid, which is positive while the
 * child has not been reaped and -1 afterwards. They check it before they signal or wait, since the
 * system may give a reaped number to another process.
 */
#include "ChildProcess.h"

#include "ScratchFolder.h"
#include "WaitUntil.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        // An inherited entry gives way to an override of the same name; with both in the list,
        // which one the child sees would be uncertain.
        if (!overrides.count(text.substr(0, text.find('=')))) result.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        result.push_back(name + "=" + value);
    return result;
}

// The spawn call wants an array that ends in a null pointer. The pointers lead into `words`, which
// must stay alive and unchanged while they are used.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    for (auto& word : words)
        result.push_back(word.data());
    result.push_back(nullptr);
    return result;
}
} // namespace

ChildProcess::ChildProcess(std::vector<std::string> command,
                           const std::map<std::string, std::string>& environment, std::string errorPath,
                           const std::string& outputPath)
    : _errorPath(std::move(errorPath)) {
    std::vector<std::string> envp = mergedEnvironment(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both files are emptied at the start, so that text from an earlier run under the same name
    // cannot satisfy waitForError.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, _errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int failed = posix_spawnp(&_pid, command.front().c_str(), &actions, nullptr, pointers(command).data(),
                              pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    // The spawn call returns its error as a number, and the file actions are released before this
    // throws.
    if (failed) throw std::runtime_error("cannot start " + command.front());
}

ChildProcess::~ChildProcess() {
    // Nothing is left to do once waitForExit has reaped the child. Otherwise SIGKILL, which cannot
    // be caught, ends it, and the wait keeps it from staying a zombie.
    if (_pid < 0) return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
}

std::string ChildProcess::errors() const {
    return ScratchFolder::readFile(_errorPath);
}

bool ChildProcess::waitForError(const std::string& text, double seconds) const {
    // The whole file is read again at each poll, so text written before the call counts too.
    return waitUntil(seconds, [&] { return errors().find(text) != std::string::npos; });
}

void ChildProcess::signal(int number) const {
    if (_pid > 0) ::kill(_pid, number);
}

std::optional<int> ChildProcess::waitForExit(double seconds) {
    int status = 0;
    // After a time-out _pid is kept, so the child runs on and can be waited for again, signalled
    // or killed by the destructor.
    if (_pid < 0 || !waitUntil(seconds, [&] { return ::waitpid(_pid, &status, WNOHANG) == _pid; }))
        return std::nullopt;
    _pid = -1;
    // A child ended by a signal has no exit code, so the caller gets the same empty result as for
    // a time-out.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}
