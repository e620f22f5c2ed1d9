#pragma once

#include "ChildProcess.h"
#include "ScratchFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A network namespace of the test's own, with a veth pair that carries multicast, a system bus of its
// own and a real Avahi daemon on it. Everything it started is killed and the namespace removed when
// it goes, however the test ended.
class AvahiNamespace {
public:
    AvahiNamespace();
    AvahiNamespace(const AvahiNamespace&) = delete;
    AvahiNamespace& operator=(const AvahiNamespace&) = delete;
    ~AvahiNamespace();

    // Why the namespace could not be set up; empty once the daemon runs.
    const std::string& unavailable() const { return _unavailable; }
    // Starts `command` inside the namespace, on its system bus.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command, const std::string& errorName,
                                        const std::string& outputName = "");
    // The services of `type` that avahi-browse resolves, one line each in its parsable form
    // ("=;interface;protocol;name;type;domain;host;address;port;txt").
    std::vector<std::string> browse(const std::string& type);

private:
    std::string setUp();
    // `command` as run inside the namespace.
    std::vector<std::string> inside(const std::vector<std::string>& command) const;
    std::map<std::string, std::string> busEnvironment() const;
    // Runs `command` to its end (at most a few seconds); true when it succeeded.
    bool run(const std::vector<std::string>& command);

    ScratchFolder _folder;
    std::string _name;
    bool _created = false;
    std::string _unavailable;
    std::unique_ptr<ChildProcess> _bus;
    std::unique_ptr<ChildProcess> _daemon;
};
