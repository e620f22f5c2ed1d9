/*
 * Finds a hardware address by walking the system's interface list and taking the first entry that
 * passes the filters. A source set for testing replaces the whole walk; one mutex guards it and
 * stays held while it runs.
 */
#include "EthernetAddress.h"

#include <algorithm>
#include <filesystem>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <mutex>
#include <net/if.h>
#include <net/if_arp.h>
#include <string>

namespace {
std::mutex gMutex;
EthernetAddress::Source gSource;

// Virtual interfaces (bridges, veth, tun) have no device behind them.
bool isPhysical(const char* name) {
    std::error_code ignored;
    // With an error code passed in, a failed lookup counts as "not there" instead of throwing.
    return std::filesystem::exists(std::string("/sys/class/net/") + name + "/device", ignored);
}

std::optional<EthernetAddress::Bytes> ethernetAddress(const ifaddrs& entry) {
    // An interface may be listed without an address, and again for each address family; only its
    // AF_PACKET entry carries the hardware address.
    if (!entry.ifa_addr || entry.ifa_addr->sa_family != AF_PACKET || (entry.ifa_flags & IFF_LOOPBACK))
        return {};
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6) return {};
    EthernetAddress::Bytes bytes;
    std::copy_n(link->sll_addr, bytes.size(), bytes.begin());
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) return {};
    if (!isPhysical(entry.ifa_name)) return {};
    return bytes;
}

std::optional<EthernetAddress::Bytes> systemFirst() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::optional<EthernetAddress::Bytes> result;
    // The bytes are copied out of the entry, so the result outlives the list freed below.
    for (const ifaddrs* entry = list; entry && !result; entry = entry->ifa_next)
        result = ethernetAddress(*entry);
    freeifaddrs(list);
    return result;
}
} // namespace

std::optional<EthernetAddress::Bytes> EthernetAddress::first() {
    std::lock_guard lock(gMutex);
    return gSource ? gSource() : systemFirst();
}

void EthernetAddress::setSourceForTesting(Source source) {
    std::lock_guard lock(gMutex);
    gSource = std::move(source);
}
