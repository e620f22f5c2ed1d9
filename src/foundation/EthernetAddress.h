#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The hardware address the machine id is made from.
class EthernetAddress {
public:
    using Bytes = std::array<uint8_t, 6>;
    using Source = std::function<std::optional<Bytes>()>;

    // The address of the first physical Ethernet interface (loopback, virtual interfaces and all-zero
    // addresses skipped); nothing when there is none.
    static std::optional<Bytes> first();
    // Replaces the system's interfaces; an empty function restores them.
    static void setSourceForTesting(Source source);
};
