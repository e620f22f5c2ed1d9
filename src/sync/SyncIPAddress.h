#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// The address a phone reaches this desktop at, as the sync window shows it.
class SyncIPAddress {
public:
    struct Interface {
        std::string name;
        bool up = false;
        bool loopback = false;
        std::optional<std::string> ipv4; // dotted
    };

    // The IPv4 address of the default route's interface; else that of the first interface that is up,
    // not loopback and has one; else "None".
    static std::string choose(const std::vector<Interface>& interfaces,
                              const std::string& defaultRouteInterface);
    // The interface of the default route in the kernel's routing table (/proc/net/route's layout);
    // empty when there is none.
    static std::string defaultRouteInterface(std::istream& routes);
    // `choose` over this machine's interfaces and routes.
    static std::string currentIPAddress();

private:
    static std::vector<Interface> interfaces();
};
