/*
 * Checks the two steps of finding an address: reading the default route's interface from a routing
 * table, and choosing among interfaces with that name in hand. Both take plain values or a stream,
 * so the machine's own network does not matter.
 */
#include "SyncIPAddress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
using Interface = SyncIPAddress::Interface;

TEST(SyncIPAddressTest, ChoosesTheDefaultRoutesInterfaceElseTheFirstUpOne) {
    const Interface lo{"lo", true, true, "127.0.0.1"};
    const Interface eth0{"eth0", true, false, "192.168.1.5"};
    const Interface eth1{"eth1", true, false, "10.0.0.7"};
    const Interface down{"eth2", false, false, "172.16.0.1"};
    const Interface noAddress{"wlan0", true, false, std::nullopt};
    struct Case {
        const char* what;
        std::vector<Interface> interfaces;
        std::string route, address;
    };
    const Case cases[] = {
        {"the default route's", {lo, eth0, eth1}, "eth1", "10.0.0.7"},
        {"eth1 up without a route", {lo, eth1}, "", "10.0.0.7"},
        {"loopback only", {lo}, "lo", "None"},
        {"a down interface, skipped", {lo, down, noAddress, eth0}, "eth2", "192.168.1.5"},
        {"nothing", {}, "", "None"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncIPAddress::choose(c.interfaces, c.route), c.address) << c.what;
}

TEST(SyncIPAddressTest, ReadsTheDefaultRouteFromTheRoutingTable) {
    // The eth0 row comes first but has a destination of its own; the all-zero destination and mask
    // mark wlan0 as the default route.
    std::istringstream routes(
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
        "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
    EXPECT_EQ(SyncIPAddress::defaultRouteInterface(routes), "wlan0");
    std::istringstream none("Iface\tDestination\n");
    EXPECT_EQ(SyncIPAddress::defaultRouteInterface(none), "");
}
} // namespace
