/*
 * Sets up an isolated network in steps that build on each other: the namespace, its veth pair, a
 * private D-Bus system bus, then avahi-daemon on that bus. The first step found to fail ends the
 * setup, and its reason is kept as text for the tests to skip on. Later commands go through
 * start(), which enters the namespace and points them at the same bus, so that servers and
 * browsers meet the same daemon.
 */
#include "AvahiNamespace.h"

#include "WaitUntil.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {
// A system bus that lets every local process own and call every name: the namespace is the test's.
constexpr const char* kBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=@BUS@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";

// Keeps Avahi to IPv4 on the two veth ends and turns off the records it can publish about the
// machine itself, so that browsing shows what the tests publish.
constexpr const char* kAvahiConfig = R"([server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=fk0,fk1
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
publish-hinfo=no
)";

// An unset PATH counts as having no folders, so nothing is found.
bool onPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}
} // namespace

// The process id keeps test processes that run at the same time apart; within one process, only
// one namespace of this name can exist at a time.
AvahiNamespace::AvahiNamespace() : _name("fenmark-avahi-" + std::to_string(::getpid())) {
    _unavailable = setUp();
}

AvahiNamespace::~AvahiNamespace() {
    // The daemon goes before the bus it is connected to, and both before the namespace they run
    // in.
    _daemon.reset();
    _bus.reset();
    // When the add failed, a namespace of this name may be someone else's, so it is left alone.
    if (_created) run({"ip", "netns", "del", _name});
}

std::string AvahiNamespace::setUp() {
    // Root and the tools are checked before anything is made, so a skip for these leaves nothing
    // to clean up.
    if (::geteuid() != 0) return "making a network namespace needs root";
    for (const char* program : {"ip", "dbus-daemon", "avahi-daemon", "avahi-browse", "avahi-publish"})
        if (!onPath(program)) return std::string(program) + " is not installed";
    if (!run({"ip", "netns", "add", _name})) return "no network namespaces here (ip netns add failed)";
    // Set at once, because a later step may fail and the destructor must still remove the
    // namespace.
    _created = true;
    // Two ends of a veth pair, both in the namespace: a link with multicast that Avahi serves on.
    if (!run({"ip", "-n", _name, "link", "add", "fk0", "type", "veth", "peer", "name", "fk1"}))
        return "no veth interfaces here";
    // New interfaces start down, and a veth link carries traffic only when both ends are up.
    for (const char* end : {"fk0", "fk1"})
        run({"ip", "-n", _name, "link", "set", end, "up"});
    // Both addresses lie in one /24, so each end takes the other for a neighbour on its link. They
    // exist only inside the namespace and cannot clash with the machine's.
    run({"ip", "-n", _name, "addr", "add", "10.213.0.1/24", "dev", "fk0"});
    run({"ip", "-n", _name, "addr", "add", "10.213.0.2/24", "dev", "fk1"});

    std::string bus = _folder.file("bus");
    std::string config = kBusConfig;
    // The socket's path is known only now that the scratch folder exists; 5 is the length of the
    // placeholder.
    config.replace(config.find("@BUS@"), 5, bus);
    // --nofork keeps the bus in the child process itself, so that killing _bus ends it; `exec` in
    // the daemon's shell command does the same for _daemon.
    _bus = start(
        {"dbus-daemon", "--config-file=" + _folder.write("bus.conf", config), "--nofork", "--nopidfile"},
        "bus.log");
    if (!waitUntil(10, [&] { return std::filesystem::exists(bus); })) return "the system bus did not start";
    // Its own /run, so that its pid file and socket stay out of the machine's.
    _daemon = start({"sh", "-c",
                     "mount -t tmpfs tmpfs /run && exec avahi-daemon --no-drop-root --no-chroot "
                     "--no-rlimits -f " +
                         _folder.write("avahi.conf", kAvahiConfig)},
                    "avahi.log");
    // The daemon is up once a browser gets an answer from it (its log is buffered, so no use).
    if (!waitUntil(15, [&] {
            // With --terminate the browser exits after listing what is there, and an empty list is
            // a success too, so nothing needs to be published yet.
            return run(inside({"avahi-browse", "--terminate", "--parsable", "_fenmark._tcp"}));
        }))
        return "avahi-daemon did not start: " + _daemon->errors();
    return "";
}

std::unique_ptr<ChildProcess> AvahiNamespace::start(const std::vector<std::string>& command,
                                                    const std::string& errorName,
                                                    const std::string& outputName) {
    // The files are emptied at each start, so commands whose output is needed at the same time
    // must have different names.
    return std::make_unique<ChildProcess>(inside(command), busEnvironment(), _folder.file(errorName),
                                          outputName.empty() ? "/dev/null" : _folder.file(outputName));
}

std::vector<std::string> AvahiNamespace::browse(const std::string& type) {
    auto browser = start({"avahi-browse", "--resolve", "--terminate", "--parsable", "--no-db-lookup", type},
                         "browse.log", "browse.out");
    // A browser still running after 10 seconds is not an error: the lines it has written so far
    // are used.
    browser->waitForExit(10);
    std::vector<std::string> resolved;
    // Only lines that start with "=" are resolved and have an address and port; the others just
    // announce that a service came or went.
    std::istringstream lines(_folder.read("browse.out"));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("=;")) resolved.push_back(line);
    return resolved;
}

std::vector<std::string> AvahiNamespace::inside(const std::vector<std::string>& command) const {
    std::vector<std::string> result{"ip", "netns", "exec", _name};
    result.insert(result.end(), command.begin(), command.end());
    return result;
}

// D-Bus clients look at this variable before the default address, which keeps them off the
// machine's own bus.
std::map<std::string, std::string> AvahiNamespace::busEnvironment() const {
    return {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + _folder.file("bus")}};
}

bool AvahiNamespace::run(const std::vector<std::string>& command) {
    ChildProcess child(command, busEnvironment(), _folder.file("setup.log"));
    // A time-out gives no value, which is unequal to 0 and so counts as failure; the child's
    // destructor then kills the command.
    return child.waitForExit(10) == 0;
}
