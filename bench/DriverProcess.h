#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Runs the driver with `arguments`, its output dropped, and waits for it: whether it succeeded, and
// its peak resident memory, which counts what this process held when it forked.
inline bool runDriver(const std::vector<std::string>& arguments, const std::string& home,
                      long* peakMegabytes = nullptr) {
    // The child's freopen would flush a copy of what this process has not written yet.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<char*> argv{const_cast<char*>(FKDRIVER_PATH)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(FKDRIVER_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (peakMegabytes) *peakMegabytes = usage.ru_maxrss / 1024;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
