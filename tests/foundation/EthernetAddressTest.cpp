#include "EthernetAddress.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(EthernetAddress, TheSourceCanBeReplacedAndRestored) {
    EthernetAddress::Bytes fixed{0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6};
    EthernetAddress::setSourceForTesting([fixed] { return fixed; });
    EXPECT_EQ(EthernetAddress::first(), fixed);
    EthernetAddress::setSourceForTesting([] { return std::nullopt; });
    EXPECT_EQ(EthernetAddress::first(), std::nullopt);
    EthernetAddress::setSourceForTesting({});
    // The machine's own interfaces: whatever they are, an all-zero address is never the answer.
    std::optional<EthernetAddress::Bytes> system = EthernetAddress::first();
    if (system) {
        EXPECT_FALSE(std::all_of(system->begin(), system->end(), [](uint8_t b) { return b == 0; }));
    }
}
