/*
 * Finds the address to show by joining two sources: the kernel's routing table names the preferred
 * interface, and getifaddrs() lists the addresses. choose() and defaultRouteInterface() work only
 * on what they are given, while currentIPAddress() feeds them the machine's state. A source that
 * cannot be read yields an empty result, which leads to the next choice and finally to "None".
 */
#include "SyncIPAddress.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>

std::string SyncIPAddress::choose(const std::vector<Interface>& interfaces,
                                  const std::string& defaultRouteInterface) {
    // The ipv4 test is what allows the results to be dereferenced below.
    auto usable = [](const Interface& i) { return i.up && !i.loopback && i.ipv4; };
    auto routed = std::find_if(interfaces.begin(), interfaces.end(), [&](const Interface& i) {
        return i.name == defaultRouteInterface && usable(i);
    });
    if (routed != interfaces.end()) return *routed->ipv4;
    auto first = std::find_if(interfaces.begin(), interfaces.end(), usable);
    return first != interfaces.end() ? *first->ipv4 : "None";
}

std::string SyncIPAddress::defaultRouteInterface(std::istream& routes) {
    std::string line;
    std::getline(routes, line); // the column titles
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name, destination;
        if (fields >> name >> destination && destination == "00000000") return name;
    }
    return "";
}

std::string SyncIPAddress::currentIPAddress() {
    std::ifstream routes("/proc/net/route");
    return choose(interfaces(), defaultRouteInterface(routes));
}

// One entry per interface and IPv4 address, in the system's order.
std::vector<SyncIPAddress::Interface> SyncIPAddress::interfaces() {
    std::vector<Interface> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) continue;
        found.push_back({entry->ifa_name, (entry->ifa_flags & IFF_UP) != 0,
                         (entry->ifa_flags & IFF_LOOPBACK) != 0, std::string(text)});
    }
    ::freeifaddrs(list);
    return found;
}
