#include "DriverCommand.h"
#include "DriverSyncFrontEnd.h"
#include "HNServer.h"
#include "SyncExchangeLog.h"
#include "UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <system_error>
#include <unistd.h>

namespace {
uint16_t portOption(DriverArguments& args, const char* name, uint16_t fallback) {
    long long port = args.integerOption(name).value_or(fallback);
    if (port < 0 || port > 65535)
        throw UsageError(std::string("--") + name + " must be a port from 0 to 65535");
    return static_cast<uint16_t>(port);
}

// SIGINT and SIGTERM become readable on the answered descriptor instead of ending the process. Blocked
// before the server starts its threads, so that they inherit the mask and none of them takes the signal.
UniqueFd blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    UniqueFd fd(::signalfd(-1, &signals, SFD_CLOEXEC));
    if (!fd.valid()) throw std::system_error(errno, std::generic_category(), "signalfd");
    return fd;
}

// Runs the main thread's work in short slices until a stop signal arrives.
void runUntilStopSignal(RunLoopMainThread& mainThread, int signalFd) {
    pollfd entry{signalFd, POLLIN, 0};
    while (::poll(&entry, 1, 0) == 0)
        mainThread.runFor(0.1);
    signalfd_siginfo info{};
    if (::read(signalFd, &info, sizeof info) == sizeof info)
        std::fprintf(stderr, "sync: stopping on %s\n", info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM");
}

// Serves phones with the sync front end's core, as the application does, until SIGINT or SIGTERM.
int syncServerCommand(DriverArguments& args) {
    auto choices = DriverSyncFrontEnd::choices(args);
    HNServer::Options options;
    options.discoveryPort = portOption(args, "discovery-port", options.discoveryPort);
    options.staticPort = portOption(args, "static-port", options.staticPort);
    args.finish(0);
    choices = DriverSyncFrontEnd::checked(choices);

    UniqueFd stopSignals = blockStopSignals();
    DriverSyncFrontEnd frontEnd(choices);
    SyncExchangeLog log(frontEnd.controller(), stderr);
    {
        HNServer server(log, options);
        std::fprintf(stderr, "sync: serving on discovery port %u, fixed port %u, published port %u\n",
                     server.discoveryPort(), server.staticPort(), server.dynamicPort());
        runUntilStopSignal(frontEnd.mainThread(), stopSignals.get());
    }
    return 0;
}

const DriverRegistration
    syncServer({"sync-server",
                "[--mode 0|1|2] [--allow-new-device] [--discovery-port P] [--static-port P]",
                "serve phones over Wi-Fi until SIGINT or SIGTERM, merging each received "
                "database as `merge` does and logging each exchange on standard error; port "
                "0 lets the system choose",
                {"allow-new-device"},
                syncServerCommand});
} // namespace
