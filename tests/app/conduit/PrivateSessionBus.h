#pragma once

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A session bus of the tests' own: a dbus-daemon started before anything asks for the session bus,
// whose address goes into DBUS_SESSION_BUS_ADDRESS, stopped at the end.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        _pid = ::fork();
        if (_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM); // gone with a crashed test
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--print-address=1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string address = readLine(out[0]);
        ::close(out[0]);
        if (address.empty()) throw std::runtime_error("dbus-daemon gave no address");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~PrivateSessionBus() {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

private:
    // The first line, waiting at most five seconds for it.
    static std::string readLine(int fd) {
        std::string line;
        char c;
        pollfd wait{fd, POLLIN, 0};
        while (::poll(&wait, 1, 5000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t _pid;
};
